#pragma once
// Owning pointers for cairo's surfaces and drawing contexts.
#include <cairo.h>

#include <memory>

namespace app::sprites {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using CairoPtr = std::unique_ptr<cairo_t, CairoFree>;

}  // namespace app::sprites
