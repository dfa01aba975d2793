/*
 * Feeds script texts to SimScript::Parse and compares the commands it returns, or the message of
 * the SimScriptError it throws. A script holds one JSON object a line; the parser checks each
 * object's keys, types and ranges, gives a line without "at" the time of the line before, and
 * returns the commands in time order. The accepting tests read fields by index in that sorted
 * order, not in the order of the text. The rejecting tests loop over tables of bad lines, where a
 * normal return counts as a failure. No command is played here.
 */
#include <gtest/gtest.h>

#include "app/sim/SimScript.h"

using app::SimCommand;
using app::SimScript;
using app::SimScriptError;

TEST(SimScriptTest, ParsesEveryCommandAndSortsByTime) {
    const char* text = R"(
# walk up, start, pause
{"at":2,"do":"tap","target":"Canvas/StartPanel/Button"}
{"at":1,"do":"joystick","x":0,"z":1}
{"do":"joystick","x":0,"z":0}
{"at":3,"do":"press","x":10,"y":20,"pointer":1}
{"at":3,"do":"drag","x":15,"y":20}
{"at":3,"do":"release","x":15,"y":20}
{"at":4,"do":"app","event":"focus-lost"}
{"at":5,"do":"clock","advance":1800}
{"at":6,"do":"ads","ready":true,"outcome":"watched"}
{"at":7,"do":"walk-to","object":"Feeder","within":2}
{"at":8,"do":"dump","file":"x.json"}
{"at":9,"do":"charm","object":"Raptor1","amount":3}
)";
    // The raw string starts with an empty line and a # line. Neither becomes a command, so its
    // fourteen lines give twelve.
    auto cmds = SimScript::Parse(text, "s.jsonl");
    ASSERT_EQ(cmds.size(), 12u);
    EXPECT_EQ(cmds[0].kind, SimCommand::Kind::Joystick);
    EXPECT_EQ(cmds[0].at, 1.0);
    // The time is inherited in text order, before sorting: the line above this one has "at" 1, so
    // both joystick commands land ahead of the tap, which is written first but runs at 2.
    EXPECT_EQ(cmds[1].kind, SimCommand::Kind::Joystick) << "no \"at\": runs with the line before";
    EXPECT_EQ(cmds[1].at, 1.0);
    EXPECT_EQ(cmds[2].kind, SimCommand::Kind::Tap);
    // Press, drag and release all run at 3. Pointer 1 at index 3 shows that the press kept its
    // place ahead of the other two, so equal times must keep the order of the text.
    EXPECT_EQ(cmds[3].pointer, 1);
    // The drag names no pointer and gets 0.
    EXPECT_EQ(cmds[4].pointer, 0);
    EXPECT_EQ(cmds[6].text, "focus-lost");
    // Commands share their fields: amount holds the clock's "advance", the walk's "within" and the
    // charm's "amount", while text holds the app event, the dump's file or the charmed object.
    EXPECT_EQ(cmds[7].amount, 1800.0);
    EXPECT_EQ(*cmds[8].adsReady, true);
    EXPECT_EQ(cmds[9].amount, 2.0);
    EXPECT_EQ(cmds[10].text, "x.json");
    EXPECT_EQ(cmds[11].kind, SimCommand::Kind::Charm);
    EXPECT_EQ(cmds[11].text, "Raptor1");
    EXPECT_EQ(cmds[11].amount, 3.0);
}

TEST(SimScriptTest, BadLinesNameTheLineAndTheFault) {
    struct Case {
        std::string line;
        const char* message;
    };
    // Each message is only the beginning of what the error says. Where a column is given it counts
    // from 1: in the 1e999 line the number starts at character 29, in the 1e400 line at character
    // 7.
    const Case cases[] = {
        {"{\"at\":1,\"do\":\"fly\"}", "s.jsonl:2: unknown command \"fly\""},
        {"{\"at\":1,", "s.jsonl:2: not valid JSON"},
        {"[1,2]", "s.jsonl:2: expected a JSON object"},
        {"{\"at\":\"soon\",\"do\":\"dump\",\"file\":\"a\"}", "s.jsonl:2: \"at\" must be a number"},
        {"{\"at\":-1,\"do\":\"dump\",\"file\":\"a\"}", "s.jsonl:2: \"at\" must be a number from 0 to 1e+06"},
        {"{\"do\":\"joystick\",\"x\":0}", "s.jsonl:2: missing \"z\""},
        {"{\"do\":\"joystick\",\"x\":2,\"z\":0}", "s.jsonl:2: \"x\" must be a number from -1 to 1"},
        {"{\"do\":\"tap\"}", "s.jsonl:2: missing \"target\""},
        {"{\"do\":\"app\",\"event\":\"sleep\"}", "s.jsonl:2: unknown app event \"sleep\""},
        {"{\"do\":\"clock\",\"advance\":-5}", "s.jsonl:2: \"advance\" must be a number from 0 to 1e+10"},
        {"{\"do\":\"ads\",\"outcome\":\"skipped\"}", "s.jsonl:2: \"outcome\" must be \"watched\" or \"closed\""},
        {"{\"do\":\"dump\",\"file\":\"a\",\"extra\":1}", "s.jsonl:2: unknown key \"extra\" for \"dump\""},
        {"{\"do\":\"press\",\"x\":1,\"y\":1,\"pointer\":1.5}", "s.jsonl:2: \"pointer\" must be a whole number"},
        {"{\"do\":\"charm\",\"amount\":3}", "s.jsonl:2: missing \"object\""},
        {"{\"do\":\"charm\",\"object\":\"Raptor1\",\"amount\":0}", "s.jsonl:2: \"amount\" must be a number over 0"},
        // Values the game cannot take: each range is checked before anything runs.
        {"{\"do\":\"clock\",\"advance\":9e11}", "s.jsonl:2: \"advance\" must be a number from 0 to 1e+10"},
        {"{\"do\":\"clock\",\"advance\":1e12}", "s.jsonl:2: \"advance\" must be a number from 0 to 1e+10"},
        {"{\"at\":2e6,\"do\":\"dump\",\"file\":\"a\"}", "s.jsonl:2: \"at\" must be a number from 0 to 1e+06"},
        {"{\"do\":\"press\",\"x\":1e300,\"y\":1}", "s.jsonl:2: \"x\" must be a number from -1e+06 to 1e+06"},
        {"{\"do\":\"drag\",\"x\":1,\"y\":1,\"pointer\":1e20}", "s.jsonl:2: \"pointer\" must be a whole number from 0 to 9"},
        {"{\"do\":\"walk-to\",\"object\":\"A\",\"within\":1e300}", "s.jsonl:2: \"within\" must be a number over 0"},
        {"{\"do\":\"charm\",\"object\":\"A\",\"amount\":1e300}", "s.jsonl:2: \"amount\" must be a number over 0"},
        {"{\"do\":\"joystick\",\"x\":0,\"z\":\"up\"}", "s.jsonl:2: \"z\" must be a number from -1 to 1"},
        // A number beyond the double range anywhere in a line, and junk after a NUL byte.
        {"{\"do\":\"dump\",\"file\":\"a\",\"x\":1e999}", "s.jsonl:2: not valid JSON at column 29: number overflow"},
        {"{\"at\":1e400,\"do\":\"dump\",\"file\":\"a\"}", "s.jsonl:2: not valid JSON at column 7: number overflow"},
        {[] {
             // The length is passed by hand because a string built from the bare pointer would end
             // at the NUL and leave a valid dump line. The first object is 24 characters long,
             // which puts the NUL at column 25; sizeof less one drops only the literal's own
             // terminator.
             const char text[] = "{\"do\":\"dump\",\"file\":\"a\"}\0{\"do\":\"fly\"}";
             return std::string(text, sizeof text - 1);
         }(),
         "s.jsonl:2: not valid JSON at column 25: a NUL byte"},
    };
    for (const auto& c : cases) {
        std::string text = std::string("{\"do\":\"dump\",\"file\":\"ok\"}\n") + c.line + "\n";
        try {
            SimScript::Parse(text, "s.jsonl");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const SimScriptError& e) {
            // rfind from position 0 finds the message only at the very start, so this means
            // "begins with" and allows more detail after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SimScriptTest, MissingFileIsAnError) {
    // A file that cannot be opened gives the same exception type as a bad line, so a caller needs
    // one handler for both.
    EXPECT_THROW(SimScript::Load("/nonexistent/script.jsonl"), SimScriptError);
}

TEST(SimScriptTest, AdsTakeReadinessOrAnOutcomeEitherAlone) {
    auto cmds = SimScript::Parse("{\"do\":\"ads\",\"ready\":false}\n"
                                 "{\"do\":\"ads\",\"ready\":true}\n"
                                 "{\"do\":\"ads\",\"outcome\":\"closed\"}\n",
                                 "s.jsonl");
    ASSERT_EQ(cmds.size(), 3u);
    // adsReady is an optional bool with three states: true, false and not given. Testing its value
    // alone would mix up the last two, so presence is asserted before the value is read.
    ASSERT_TRUE(cmds[0].adsReady.has_value()) << "\"ready\": false is a setting, not a missing one";
    EXPECT_FALSE(*cmds[0].adsReady);
    EXPECT_TRUE(*cmds[1].adsReady);
    // An outcome alone leaves readiness unset instead of defaulting it to false.
    EXPECT_FALSE(cmds[2].adsReady.has_value());
    EXPECT_EQ(cmds[2].text, "closed");
    // With neither key the line would change nothing, and it is rejected.
    EXPECT_THROW(SimScript::Parse("{\"do\":\"ads\"}\n", "s.jsonl"), SimScriptError);
}

TEST(SimScriptTest, PrefLinesCarryOneValueOfItsType) {
    // The int is the lowest an int32_t can hold. The table below has the other edge, 2147483648,
    // one more than the highest, which must be refused and not wrapped.
    auto cmds = SimScript::Parse("{\"do\":\"pref\",\"key\":\"Cash\",\"int\":-2147483648}\n"
                                 "{\"do\":\"pref\",\"key\":\"Zoom\",\"float\":1.5}\n"
                                 "{\"do\":\"pref\",\"key\":\"Name\",\"string\":\"\"}\n"
                                 "{\"do\":\"pref\",\"key\":\"Cash\",\"delete\":true}\n",
                                 "s.jsonl");
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, SimCommand::Kind::Pref);
    EXPECT_EQ(cmds[0].text, "Cash");
    // std::get throws when the variant holds another type, so these lines check the stored type as
    // well as the value.
    EXPECT_EQ(std::get<int32_t>(*cmds[0].prefValue), INT32_MIN);
    EXPECT_EQ(std::get<float>(*cmds[1].prefValue), 1.5f);
    // An empty text is still a value. Only "delete" leaves prefValue empty, so the two must not be
    // confused.
    EXPECT_EQ(std::get<std::string>(*cmds[2].prefValue), "");
    EXPECT_FALSE(cmds[3].prefValue.has_value()) << "delete";

    const char* bad[][2] = {
        {"{\"do\":\"pref\",\"key\":\"Cash\"}", "needs exactly one of"},
        {"{\"do\":\"pref\",\"key\":\"Cash\",\"int\":1,\"float\":1}", "needs exactly one of"},
        {"{\"do\":\"pref\",\"int\":1}", "missing \"key\""},
        {"{\"do\":\"pref\",\"key\":\"Cash\",\"int\":1.5}", "\"int\" must be a whole number"},
        {"{\"do\":\"pref\",\"key\":\"Cash\",\"int\":2147483648}", "\"int\" must be a whole number"},
        {"{\"do\":\"pref\",\"key\":\"Cash\",\"float\":1e300}", "\"float\" must be a finite number"},
        {"{\"do\":\"pref\",\"key\":\"Cash\",\"string\":5}", "\"string\" must be a text"},
        {"{\"do\":\"pref\",\"key\":\"Cash\",\"delete\":false}", "\"delete\" must be true"},
    };
    for (const auto& [line, message] : bad) {
        try {
            // The line has no newline at its end, so the last line of a script must be read
            // without one.
            SimScript::Parse(line, "s.jsonl");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const SimScriptError& e) {
            // These messages are fragments without file and line, so they may stand anywhere in
            // the error.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << line << ": " << e.what();
        }
    }
}
