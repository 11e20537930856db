#pragma once
// The engine's own state that an EXPR names (time.game, log.count("TEXT"), pref.int.KEY,
// ...), one entry each in the table of StateForms.cpp: how it is written and how it is
// read. Adding one is adding its entry.
#include <span>
#include <string>

#include "engine/core/Value.h"

namespace rl::driver {

struct Expr;
struct World;

struct StateForm {
    enum class Shape {
        Fixed,  // the text itself: time.game
        Call,   // the text, an argument and ")": log.count("TEXT"); text ends with "("
        Key,    // the text and a key after it: pref.int.KEY
    };
    const char* text;
    Shape shape = Shape::Fixed;
    // Reads the state into `out`; false with `error` when what it needs is not there.
    bool (*read)(const Expr& expr, const World& world, Value& out, std::string& error) = nullptr;
    // How the list of the engine's forms shows it; the text when null.
    const char* shown = nullptr;
    // A fixed form's part of a reading it stands for (audio.last.clip: "clip").
    const char* argument = "";
    // Checks a call's argument once it is read (a class for count, a haptic kind).
    bool (*check)(Expr& expr, std::string& error) = nullptr;
};

std::span<const StateForm> stateForms();

}  // namespace rl::driver
