/*
 * Keeps recorded runs on disk and turns such a file back into driver commands. On the recording
 * side, the game's callback passes each finished run to add, which encodes the whole list again
 * and swaps the file. On the replay side, replayScript decodes the runs and walks each one step by
 * step, writing a command where the held inputs change and frame counts for the stretches between.
 * Trace lines put the recorded position next to a print of the present one, so a drift can be seen
 * where it begins.
 */
#include "app/Replay.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "game/flow/RunRecorder.h"
#include "game/flow/RunSession.h"

namespace rl::app {
namespace {

constexpr int kTraceEverySteps = 50;  // one trace line a second of driving
constexpr const char* kRightButton = "Canvas/GamePlayPanel/Controls/RightButton";
constexpr const char* kLeftButton = "Canvas/GamePlayPanel/Controls/LeftButton";
// The on-screen buttons only; the arrow keys are left out because they are released differently at
// a run's end.
constexpr std::uint8_t kButtons = game::kInputRightButton | game::kInputLeftButton;

// The commands that turn the held inputs `from` into `to`.
void changeInput(std::ostringstream& out, std::uint8_t from, std::uint8_t to) {
    struct Bit {
        std::uint8_t bit;
        std::string down, up;
    };
    const Bit bits[] = {
        {game::kInputRightButton, std::string("press ") + kRightButton,
         std::string("release ") + kRightButton},
        {game::kInputLeftButton, std::string("press ") + kLeftButton,
         std::string("release ") + kLeftButton},
        {game::kInputRightKey, "key down Right", "key up Right"},
        {game::kInputLeftKey, "key down Left", "key up Left"},
    };
    // The exclusive or picks the inputs that differ. Going from the right button alone to the
    // right button with the left key writes just "key down Left"; equal inputs write nothing.
    for (const Bit& b : bits)
        if ((from ^ to) & b.bit) out << ((to & b.bit) ? b.down : b.up) << "\n";
}

// The recorded position goes out as a script comment, so it is there to be compared by eye and a
// difference does not fail the script.
void trace(std::ostringstream& out, const game::RunRecording& run, int step) {
    const game::RunPose was = run.pose(step, 0);
    out << "# recorded at step " << step << ": x " << was.x << ", y " << was.y << "\n";
    out << "print RunRecorder.steps Player/Body/Transform.gameObject.position "
           "FollowCamera.LiveScore\n";
}

}  // namespace

// The callback holds `this`, so the recorder must stay at the same address from here until it is
// destroyed.
void SessionRecorder::install() {
    game::RunRecorder::OnRunRecorded = [this](const std::vector<std::uint8_t>& run) { add(run); };
}

SessionRecorder::~SessionRecorder() {
    game::RunRecorder::OnRunRecorded = nullptr;
}

// The run joins the list before anything is written, so one whose write failed is still included
// in the next write that succeeds.
void SessionRecorder::add(const std::vector<std::uint8_t>& run) {
    runs_.push_back(run);
    const std::vector<std::uint8_t> bytes = game::encodeSession(runs_);
    const std::string next = path_ + ".new";
    std::error_code ec;
    {
        std::ofstream file(next, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, which can fail as well, so the stream is tested only after
        // this.
        file.close();
        if (!file) ec = std::make_error_code(std::errc::io_error);
    }
    // Reached only with a complete new file; until the rename the previous file stays as it was.
    if (!ec) std::filesystem::rename(next, path_, ec);
    if (ec) {
        std::filesystem::remove(next);
        // Logged once per recorder, so a full disk does not repeat the message after each run.
        if (!warned_) log::error("--record: cannot write " + path_ + ": " + ec.message());
        warned_ = true;
        return;
    }
    log::info("--record: " + path_ + " holds " + std::to_string(runs_.size()) + " runs");
}

bool replayScript(const std::string& path, std::string& script, std::string& error) {
    std::string text, problem;
    if (!readInputFile(path, text, problem)) {
        error = path + ": cannot read the replay file: " + problem;
        return false;
    }
    std::vector<game::RunRecording> runs;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!game::decodeSession(std::span(data, text.size()), runs, problem)) {
        error = path + ": " + problem;
        return false;
    }
    std::ostringstream out;
    out << "# The replay of " << runs.size() << " runs.\nfps 50\nseed " << runs[0].seed << "\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const game::RunRecording& run = runs[i];
        out << "# run " << (i + 1) << ": car " << run.car << ", theme " << run.theme << ", "
            << run.steps() << " steps\n";
        // The car and theme are set before the scene is started or reloaded, so that they are in
        // place when it loads. Only the first run uses "start"; later ones go back through Home.
        out << "pref int LivePlayer " << run.car << "\npref int LiveBack " << run.theme << "\n";
        out << (i == 0 ? "start\n" : "call FollowCamera.Home 0\n") << "frames 2\n";
        out << "call FollowCamera.PlayGame\nuntil FollowCamera.PlayerMovement == true within 30\n";
        std::uint8_t held = 0;
        int pending = 0;  // frames not yet written
        for (int step = 0; step < run.steps(); ++step) {
            std::uint8_t input = run.inputs[static_cast<std::size_t>(step)];
            // The last step follows the impact, which hid the drive buttons: they let go of
            // themselves, and a hidden button cannot be released again.
            if (step == run.steps() - 1) input = (input & ~kButtons) | (held & kButtons);
            // Waiting frames are written before the new commands, so a change lands on its own
            // step. One input held for 120 steps gives "frames 50" at steps 50 and 100, each
            // followed by a trace, and a last "frames 20" after the loop.
            if (input != held || step % kTraceEverySteps == 0) {
                if (pending > 0) out << "frames " << pending << "\n";
                pending = 0;
                if (step % kTraceEverySteps == 0) trace(out, run, step);
                changeInput(out, held, input);
                held = input;
            }
            ++pending;
        }
        if (pending > 0) out << "frames " << pending << "\n";
        // Masking the target with kButtons leaves the buttons equal on both sides, so only "key
        // up" lines can come out.
        changeInput(out, held, held & kButtons);  // the keys are let go
        trace(out, run, run.steps() - 1);
        out << "run 3\nprint FollowCamera.GameOver FollowCamera.LiveScore\n";
    }
    out << "quit\n";
    script = out.str();
    return true;
}

}  // namespace rl::app
