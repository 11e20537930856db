#include "engine/driver/Driver.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Call.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/ValueConversion.h"
#include "engine/driver/Evaluate.h"
#include "engine/driver/ValueText.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"

namespace rl::driver {

Driver::Driver(World world, Hooks hooks, std::ostream& out, std::ostream& diagnostics)
    : world_(std::move(world)), hooks_(std::move(hooks)), out_(out), diagnostics_(diagnostics) {}

void Driver::setFps(int fps) {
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

void Driver::frame() {
    if (quit() || !world_.engine) return;
    world_.engine->frame(1.0f / static_cast<float>(fps_));
}

int Driver::run(const Script& script, std::string_view name) {
    name_ = std::string(name);
    failures_ = 0;
    bool finished = true;
    for (const Command& command : script.commands) {
        if (!execute(command)) {
            finished = false;
            break;
        }
        if (quitCommand_) break;
    }
    out_.flush();
    return (!finished || failures_ > 0) ? 1 : 0;
}

bool Driver::fail(const Command& command, const std::string& message) {
    diagnostics_ << name_ << ":" << command.line << ": " << message << "\n";
    diagnostics_.flush();
    return false;
}

bool Driver::needPlatform(const Command& command, const char* what) {
    if (world_.platform) return true;
    return fail(command, std::string(what) + ": the headless platform is not available");
}

bool Driver::runFrames(long long count) {
    for (long long k = 0; k < count && !quit(); ++k) frame();
    return true;
}

std::string Driver::actualText(const Condition& condition, bool& ok, bool& holds) {
    Value actual;
    std::string error;
    ok = evaluate(condition.expr, world_, actual, error);
    holds = false;
    if (!ok) return "error: " + error;
    holds = compareValues(actual, condition.op, condition.value, error);
    std::string text = toJson(actual);
    if (!error.empty()) text += " (" + error + ")";
    return text;
}

bool Driver::until(const Command& command) {
    const Condition& c = *command.condition;
    long long limit = std::llround(command.number * fps_);
    bool ok = false, holds = false;
    std::string actual = actualText(c, ok, holds);
    for (long long k = 0; !holds && k < limit && !quit(); ++k) {
        frame();
        actual = actualText(c, ok, holds);
    }
    if (holds) return true;
    std::string within = formatSeconds(command.number);
    diagnostics_ << "UNTIL FAILED line " << command.line << ": " << c.expr.text << " wanted "
                 << c.opText << " " << c.valueText << " within " << within << " s, got " << actual
                 << (quit() ? " (the app has quit)" : "") << "\n";
    diagnostics_.flush();
    return false;
}

bool Driver::expect(const Command& command) {
    const Condition& c = *command.condition;
    bool ok = false, holds = false;
    std::string actual = actualText(c, ok, holds);
    if (holds) return true;
    ++failures_;
    diagnostics_ << "EXPECT FAILED line " << command.line << ": " << c.expr.text << " wanted "
                 << c.opText << " " << c.valueText << ", got " << actual << "\n";
    diagnostics_.flush();
    return true;
}

bool Driver::print(const Command& command) {
    std::string line = "{\"frame\":";
    std::int64_t frameNumber = world_.engine ? world_.engine->time().frameCount() : 0;
    double gameTime = world_.engine ? world_.engine->time().time() : 0;
    line += std::to_string(frameNumber) + ",\"time\":" + formatSeconds(gameTime);
    for (const Expr& e : command.exprs) {
        Value v;
        std::string error;
        if (!evaluate(e, world_, v, error)) return fail(command, "print " + error);
        line += "," + jsonString(e.text) + ":" + toJson(v);
    }
    out_ << line << "}\n";
    out_.flush();
    return true;
}

bool Driver::execute(const Command& c) {
    const HeadlessServices* platform = world_.platform;
    std::string error;
    switch (c.kind) {
        case CommandKind::Fps:
            setFps(static_cast<int>(c.number));
            return true;
        case CommandKind::Seed:
            if (!world_.engine) return fail(c, "seed: the engine is not running");
            world_.engine->random().setSeed(static_cast<std::uint64_t>(c.number));
            return true;
        case CommandKind::Screen:
            setScreen(static_cast<int>(c.x), static_cast<int>(c.y));
            return true;
        case CommandKind::PrefInt:
        case CommandKind::PrefFloat:
            if (!world_.prefs) return fail(c, "pref: the saved data is not available");
            if (c.kind == CommandKind::PrefInt)
                world_.prefs->setInt(c.text, static_cast<int>(c.number));
            else
                world_.prefs->setFloat(c.text, static_cast<float>(c.number));
            return true;
        case CommandKind::Net:
            if (!needPlatform(c, "net")) return false;
            platform->setNetwork(c.flag);
            return true;
        case CommandKind::Focus:
            if (!needPlatform(c, "focus")) return false;
            platform->app->setFocused(c.flag);
            return true;
        case CommandKind::Cloud:
            if (!needPlatform(c, "cloud")) return false;
            platform->cloud->setDependenciesAvailable(c.flag);
            return true;
        case CommandKind::DocJson:
            if (!needPlatform(c, "doc")) return false;
            if (!platform->cloud->setDocument(nlohmann::json::parse(c.text, nullptr, false)))
                return fail(c, "doc: the document store refused " + c.text);
            return true;
        case CommandKind::DocMissing:
            if (!needPlatform(c, "doc")) return false;
            platform->cloud->setDocumentMissing();
            return true;
        case CommandKind::DocFail:
            if (!needPlatform(c, "doc")) return false;
            platform->cloud->setDocumentFailure(c.text);
            return true;
        case CommandKind::AdsFill:
            if (!needPlatform(c, "ads")) return false;
            platform->ads->setFill(c.flag);
            return true;
        case CommandKind::Consent:
            if (!needPlatform(c, "consent")) return false;
            platform->consent->setStatus(*consentStatusFromName(c.text));
            return true;
        case CommandKind::ConsentForm:
            if (!needPlatform(c, "consent")) return false;
            platform->consent->setFormAvailable(c.flag);
            return true;
        case CommandKind::ConsentFail:
            if (!needPlatform(c, "consent")) return false;
            platform->consent->setUpdateError(c.text);
            return true;
        case CommandKind::Start:
            if (!hooks_.start) return fail(c, "start: there is no scene to load");
            if (hooks_.screen) hooks_.screen(screenWidth_, screenHeight_);
            hooks_.start();
            return true;
        case CommandKind::Frames:
            return runFrames(static_cast<long long>(c.number));
        case CommandKind::Run:
            return runFrames(std::llround(c.number * fps_));
        case CommandKind::Until:
            return until(c);
        case CommandKind::Tap:
        case CommandKind::Press:
        case CommandKind::Release: {
            if (!hooks_.control) return fail(c, "tap/press/release: the UI is not available");
            ControlAction action = c.kind == CommandKind::Tap     ? ControlAction::Tap
                                   : c.kind == CommandKind::Press ? ControlAction::Press
                                                                  : ControlAction::Release;
            if (!hooks_.control(c.text, action, error)) return fail(c, error);
            return true;
        }
        case CommandKind::PointerDown:
        case CommandKind::PointerMove:
        case CommandKind::PointerUp: {
            if (!hooks_.pointer) return fail(c, "pointer: the input is not available");
            PointerPhase phase = c.kind == CommandKind::PointerDown   ? PointerPhase::Down
                                 : c.kind == CommandKind::PointerMove ? PointerPhase::Move
                                                                      : PointerPhase::Up;
            if (!hooks_.pointer(phase, c.x, c.y, error)) return fail(c, error);
            return true;
        }
        case CommandKind::KeyDown:
        case CommandKind::KeyUp:
            if (!hooks_.key) return fail(c, "key: the input is not available");
            if (!hooks_.key(c.text, c.kind == CommandKind::KeyDown, error)) return fail(c, error);
            return true;
        case CommandKind::Call: {
            Object* target = nullptr;
            const OperationInfo* operation = nullptr;
            if (!findOperation(c.exprs[0], world_, target, operation, error)) return fail(c, error);
            Call call;
            call.target.reset(target);
            call.operation = operation->name;
            if (operation->argument == Kind::None && c.hasValue)
                return fail(c, "call " + c.exprs[0].text + " takes no argument");
            if (operation->argument != Kind::None) {
                if (!c.hasValue)
                    return fail(c, "call " + c.exprs[0].text + " wants " +
                                       wantedText(operation->argument) + " argument");
                if (!literalFor(c.value, FieldType{operation->argument}, world_, call.argument,
                                error))
                    return fail(c, "call " + c.exprs[0].text + ": the argument " + error);
            }
            call.invoke();
            return true;
        }
        case CommandKind::Set:
            if (!assign(c.exprs[0], c.value, world_, error)) return fail(c, "set " + error);
            return true;
        case CommandKind::AdClose:
            if (!needPlatform(c, "ad close")) return false;
            if (!platform->ads->closeOpenAd())
                return fail(c, "ad close: no full-screen ad is open");
            return true;
        case CommandKind::AdReward:
            if (!needPlatform(c, "ad reward")) return false;
            if (!platform->ads->rewardOpenAd())
                return fail(c, "ad reward: no rewarded ad is open, or it has paid already");
            return true;
        case CommandKind::PushToken:
            if (!needPlatform(c, "push")) return false;
            platform->cloud->pushToken();
            return true;
        case CommandKind::PushMessage:
            if (!needPlatform(c, "push")) return false;
            platform->cloud->pushMessage(c.text);
            return true;
        case CommandKind::Print:
            return print(c);
        case CommandKind::Expect:
            return expect(c);
        case CommandKind::Screenshot:
            if (!hooks_.screenshot) return fail(c, "screenshot: the renderer is not available");
            if (!hooks_.screenshot(c.text, error)) return fail(c, "screenshot: " + error);
            return true;
        case CommandKind::Quit:
            if (platform && platform->app) platform->app->requestQuit();
            quitCommand_ = true;
            return true;
    }
    return fail(c, "unknown command");
}

}  // namespace rl::driver
