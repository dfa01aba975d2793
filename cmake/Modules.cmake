include(GoogleTest)

# The .cpp files of a folder (flat: not of its subfolders), looked for again
# at every build so a new file needs no CMake edit.
function(saurpark_sources out dir flat)
  if(flat)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every folder of engine/, game/ and app/ is a module: one library target built
# from the sources in its folder, linking only the modules it USES. The USES
# lists are the allowed arrows between folders; saurpark_write_arrows() writes
# them out for the include check in the test suite, so an #include across an
# arrow that is not declared here fails the tests.
#
# saurpark_module(NAME DIR <dir>
#                 [FLAT]                 only the folder itself, not its subfolders
#                 [EXCLUDE <subdir>...]  subfolders that are modules of their own
#                 [USES <module>...]     modules of ours it may include
#                 [LIBS <target>...]     outside libraries it links
#                 [HEADERS <prefix>...]  restricted outside headers it may include
#                                        (window, GL: see SAURPARK_RESTRICTED_HEADERS))
function(saurpark_module name)
  cmake_parse_arguments(M "FLAT" "DIR" "USES;LIBS;HEADERS;EXCLUDE" ${ARGN})
  saurpark_sources(srcs ${M_DIR} ${M_FLAT})
  foreach(sub ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${M_DIR}/${sub}/")
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/Main\\.cpp$")

  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${M_DIR})
  set_property(GLOBAL APPEND PROPERTY SAURPARK_MODULES ${name})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_DIR_${name} ${rel})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_USES_${name} ${M_USES})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_HEADERS_${name} ${M_HEADERS})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_SOURCES_${name} ${srcs})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_LIBS_${name} ${M_LIBS})

  if(NOT srcs)
    # A folder with headers only (or none yet) still links what it uses; the
    # first .cpp dropped into it turns it into a library at the next build.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_USES} ${M_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_USES} ${M_LIBS})
endfunction()

# A module that this build does not compile (the browser front end outside
# emscripten): only its arrows are declared, for the include check.
function(saurpark_declare_module name)
  cmake_parse_arguments(M "" "DIR" "USES;HEADERS" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${M_DIR})
  set_property(GLOBAL APPEND PROPERTY SAURPARK_MODULES ${name})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_DIR_${name} ${rel})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_USES_${name} ${M_USES})
  set_property(GLOBAL PROPERTY SAURPARK_MODULE_HEADERS_${name} ${M_HEADERS})
endfunction()

# Outside headers that only the modules declaring them (HEADERS) may include.
set(SAURPARK_RESTRICTED_HEADERS SDL GLES EGL emscripten)

# Writes the modules and their arrows, one module a line:
#   <folder> | <folders it may include> | <restricted header prefixes it may include>
# The first line lists every restricted header prefix.
function(saurpark_write_arrows file)
  get_property(modules GLOBAL PROPERTY SAURPARK_MODULES)
  string(JOIN " " restricted ${SAURPARK_RESTRICTED_HEADERS})
  set(out "restricted | ${restricted}\n")
  foreach(m ${modules})
    get_property(dir GLOBAL PROPERTY SAURPARK_MODULE_DIR_${m})
    get_property(uses GLOBAL PROPERTY SAURPARK_MODULE_USES_${m})
    get_property(headers GLOBAL PROPERTY SAURPARK_MODULE_HEADERS_${m})
    set(dirs)
    foreach(u ${uses})
      get_property(udir GLOBAL PROPERTY SAURPARK_MODULE_DIR_${u})
      if(NOT udir)
        message(FATAL_ERROR "module ${m} uses ${u}, which is not a module (declare it first)")
      endif()
      list(APPEND dirs ${udir})
    endforeach()
    string(JOIN " " dirs ${dirs})
    string(JOIN " " headers ${headers})
    string(APPEND out "${dir} | ${dirs} | ${headers}\n")
  endforeach()
  file(WRITE ${file} "${out}")
endfunction()

# saurpark_fuzz(NAME SOURCE <file>... MODULES <module>... CORPUS <dir>) : a libFuzzer
# program. It compiles its own copy of the modules' sources (and of the modules
# they use) with the fuzzer and sanitizer flags, so the libraries the tests
# link stay uninstrumented. Each target is listed in fuzz-targets.txt with its
# corpus for .ci/run.
function(saurpark_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCE;MODULES" ${ARGN})
  set(pending ${F_MODULES})
  set(seen)
  set(srcs)
  set(libs)
  while(pending)
    list(POP_FRONT pending m)
    if(m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(msrcs GLOBAL PROPERTY SAURPARK_MODULE_SOURCES_${m})
    get_property(mlibs GLOBAL PROPERTY SAURPARK_MODULE_LIBS_${m})
    get_property(muses GLOBAL PROPERTY SAURPARK_MODULE_USES_${m})
    list(APPEND srcs ${msrcs})
    list(APPEND libs ${mlibs})
    list(APPEND pending ${muses})
  endwhile()
  set(flags -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_executable(${name} ${F_SOURCE} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${flags})
  target_link_options(${name} PRIVATE ${flags})
  target_link_libraries(${name} PRIVATE ${libs})
  # The modules' own definitions (version strings, source folder) come along.
  foreach(m ${seen})
    if(TARGET ${m})
      target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${m},COMPILE_DEFINITIONS>)
    endif()
  endforeach()
  set_property(GLOBAL APPEND_STRING PROPERTY SAURPARK_FUZZ_TARGETS "${name} ${F_CORPUS}\n")
  get_property(list GLOBAL PROPERTY SAURPARK_FUZZ_TARGETS)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${list}")
endfunction()

# What every program of the suite is built with: nlohmann::json's own checks
# throw in every build type (tests/support/JsonAssert.h, included ahead of
# each source), so a test that reads a key its JSON lacks fails instead of
# reading past the object.
function(saurpark_test_checks name)
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/JsonAssert.h)
endfunction()

# saurpark_tests(NAME DIR <dir> [FLAT] [DEPS ...]) : one GoogleTest program from every .cpp under DIR.
function(saurpark_tests name)
  cmake_parse_arguments(T "FLAT" "DIR" "DEPS" ${ARGN})
  saurpark_sources(srcs ${T_DIR} ${T_FLAT})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main test_watchdog)
  saurpark_test_checks(${name})
  target_compile_definitions(${name} PRIVATE
    SAURPARK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SAURPARK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(labels)
  if(name IN_LIST SAURPARK_THREADED_TESTS)
    # Run under ThreadSanitizer by .ci/run; listed for it to build them alone.
    set(labels LABELS threaded)
    file(APPEND ${CMAKE_BINARY_DIR}/threaded-tests.txt "${name}\n")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${SAURPARK_TEST_TIMEOUT} ${labels})
endfunction()

# saurpark_bench(NAME SOURCES ... DEPS ...) : a Google Benchmark program.
function(saurpark_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
