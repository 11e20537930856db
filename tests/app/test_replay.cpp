// --record and --replay: a session's runs go to a file that is whole after every run, and a
// replay file becomes a driver script that drives each run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Replay.h"
#include "app/Types.h"
#include "engine/core/Log.h"
#include "engine/driver/Script.h"
#include "game/flow/RunRecorder.h"
#include "game/flow/RunSession.h"
#include "tests/app/GameSceneRun.h"

namespace rl::app {
namespace {

namespace fs = std::filesystem;

// Encodes a made-up run of 120 steps whose one part moves 0.1 along x per step, from 0 to 11.9.
// The input is held for steps 0 to 59 and is 0 afterwards, so a replay has both a press and a
// release to produce.
std::vector<std::uint8_t> recording(int car, std::uint8_t input) {
    game::RunRecording r;
    r.car = car;
    r.seed = 1068;
    r.parts = 1;
    for (int s = 0; s < 120; ++s) {
        const game::RunPose pose[] = {{0.1f * static_cast<float>(s), 0.75f, 0}};
        r.add(s < 60 ? input : 0, pose);
    }
    return game::encodeRecording(r);
}

// Passes two made-up runs straight to the recorder's hook, one driven by a button and one by a
// key, then checks the script made from the file. No game is played here.
TEST(Replay, EveryRunOfTheSessionIsInTheFileAndDrivenAgain) {
    log::setEcho(false);
    registerAllTypes();
    const fs::path file =
        fs::temp_directory_path() / ("ridgeline-replay-" + std::to_string(getpid()));
    {
        // The inner block ends the recorder's life before the hook and the file are looked at.
        SessionRecorder recorder(file.string());
        recorder.install();
        ASSERT_TRUE(game::RunRecorder::OnRunRecorded);
        game::RunRecorder::OnRunRecorded(recording(0, game::kInputRightButton));
        game::RunRecorder::OnRunRecorded(recording(4, game::kInputLeftKey));
    }
    EXPECT_FALSE(game::RunRecorder::OnRunRecorded) << "uninstalled with the recorder";
    EXPECT_FALSE(fs::exists(file.string() + ".new"));

    std::string script, error;
    ASSERT_TRUE(replayScript(file.string(), script, error)) << error;
    fs::remove(file);
    driver::Script parsed;
    driver::ScriptError parseError;
    // The searches below find only pieces of text; parsing shows that the whole is a valid driver
    // script.
    ASSERT_TRUE(driver::parseScript(script, parsed, parseError))
        << parseError.line << ": " << parseError.message << "\n"
        << script;
    // Each piece is sought on its own, so the order between pieces is not checked. Within a piece
    // it is: the frames line must directly follow the press.
    for (const char* wanted : {"seed 1068\n", "pref int LivePlayer 0\n", "pref int LivePlayer 4\n",
                               "press Canvas/GamePlayPanel/Controls/RightButton\nframes 50\n",
                               "release Canvas/GamePlayPanel/Controls/RightButton\n",
                               "key down Left\n", "key up Left\n", "call FollowCamera.Home 0\n"})
        EXPECT_NE(script.find(wanted), std::string::npos) << wanted << "\n" << script;
}

// Runs `text` on the game scene with saved data in memory; returns what it printed.
std::string playGame(const std::string& text, int& status) {
    // Runs at 50 frames a second, the rate the recorded script also names, instead of the helper's
    // default of 60.
    testing::internal::CaptureStdout();
    status = playGameScene(text, "replay test", 50);
    return testing::internal::GetCapturedStdout();
}

// For "a\nb\n", end is 2 and start is 1, which gives "b". Without an earlier newline start is
// npos, and end - start wraps round to end + 1, the length of the whole line.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// A run that ends by the egg falling, recorded and driven again from its file: the replay
// drives it to the same end, the buttons hidden by the impact included.
TEST(Replay, ARecordedRunDrivenAgainEndsAsItDid) {
    log::setEcho(false);
    registerAllTypes();
    const fs::path file =
        fs::temp_directory_path() / ("ridgeline-replay-run-" + std::to_string(getpid()));
    std::string played;
    int status = -1;
    {
        SessionRecorder recorder(file.string());
        recorder.install();
        // Releasing the button for 10 frames and pressing it again gives the recording several
        // input changes to reproduce, not one long press.
        played = playGame(
            "fps 50\nstart\nframes 2\ncall FollowCamera.PlayGame\n"
            "until FollowCamera.PlayerMovement == true within 4\n"
            "press Canvas/GamePlayPanel/Controls/RightButton\nframes 60\n"
            "release Canvas/GamePlayPanel/Controls/RightButton\nframes 10\n"
            "press Canvas/GamePlayPanel/Controls/RightButton\n"
            "until FollowCamera.GameOver == true within 90\nrun 3\n"
            "print FollowCamera.GameOver FollowCamera.LiveScore\nquit\n",
            status);
    }
    ASSERT_EQ(status, 0) << played;
    std::string script, error;
    ASSERT_TRUE(replayScript(file.string(), script, error)) << error;
    fs::remove(file);
    const std::string replayed = playGame(script, status);
    EXPECT_EQ(status, 0) << replayed << "\n" << script;
    const std::string end = lastLine(played);
    // Checked first, because two runs that both failed to reach the game over could still compare
    // equal.
    ASSERT_NE(end.find("\"FollowCamera.GameOver\":true"), std::string::npos) << end;
    const std::string replayedEnd = lastLine(replayed);
    // Compared from the first FollowCamera name onward, so anything printed before it on the line
    // may differ, while GameOver and LiveScore must match.
    EXPECT_EQ(end.substr(end.find("\"FollowCamera")),
              replayedEnd.substr(replayedEnd.find("\"FollowCamera")));
}

TEST(Replay, AFileThatCannotBeReadIsNamedWithTheReason) {
    std::string script, error;
    EXPECT_FALSE(replayScript("/nonexistent/ridgeline.replay", script, error));
    EXPECT_NE(error.find("/nonexistent/ridgeline.replay: cannot read the replay file"),
              std::string::npos)
        << error;
    EXPECT_TRUE(script.empty());
}

}  // namespace
}  // namespace rl::app
