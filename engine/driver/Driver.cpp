/*
 * Plays a parsed script in order: the engine settles, then the command's own execute function runs
 * with this driver as its context and calls back for frames, messages and failure counts. An
 * execute that returns false and the quit command both stop the loop early. An app that asks to
 * quit by itself only stops the frames, and later commands still run.
 */
#include "engine/driver/Driver.h"

#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"

namespace rl::driver {

Driver::Driver(World world, Hooks hooks, std::ostream& out, std::ostream& diagnostics)
    : world_(std::move(world)), hooks_(std::move(hooks)), out_(out), diagnostics_(diagnostics) {
    // Every command settles the scene before it reads or changes it.
    if (world_.engine) world_.engine->setReadersSettle(true);
}

void Driver::setFps(int fps) {
    // A rate of zero or less is ignored, which keeps the division in frame() defined.
    if (fps > 0) fps_ = fps;
}

void Driver::setScreen(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

bool Driver::quit() const {
    if (quitCommand_) return true;
    return world_.platform && world_.platform->app && world_.platform->app->quitRequested();
}

void Driver::endScript() {
    if (world_.platform && world_.platform->app) world_.platform->app->requestQuit();
    // Set even when there is no platform to ask, so the script ends either way.
    quitCommand_ = true;
}

void Driver::frame() {
    if (quit() || !world_.engine) return;
    world_.engine->frame(1.0f / static_cast<float>(fps_));
}

bool Driver::runFrames(long long count) {
    // quit() is asked before each frame: a quit raised in the third of 10 frames leaves seven
    // unrun, and the result is still true.
    for (long long k = 0; k < count && !quit(); ++k) frame();
    return true;
}

int Driver::run(const Script& script, std::string_view name) {
    name_ = std::string(name);
    failures_ = 0;
    bool finished = true;
    for (const Command& command : script.commands) {
        if (world_.engine) world_.engine->settle();
        if (!command.spec->execute(*this, command)) {
            finished = false;
            break;
        }
        if (quitCommand_) break;
    }
    out_.flush();
    return (!finished || failures_ > 0) ? 1 : 0;
}

void Driver::report(const std::string& line) {
    diagnostics_ << line << "\n";
    diagnostics_.flush();
}

bool Driver::fail(const Command& command, const std::string& message) {
    report(name_ + ":" + std::to_string(command.line) + ": " + message);
    return false;
}

bool Driver::needPlatform(const Command& command, const char* what) {
    if (world_.platform) return true;
    return fail(command, std::string(what) + ": the headless platform is not available");
}

}  // namespace rl::driver
