/*
 * Runs one script against a Session without a window: the driver works on the session's world and
 * hooks, and its run gives the exit status. The session is made first because the driver's hooks
 * call back into it.
 */
#include "app/HeadlessApp.h"

#include <iostream>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/render/OffscreenRenderer.h"

namespace rl::app {

int runHeadless(const HeadlessRun& run) {
    Session session(
        {.scene = run.scene, .prefs = run.prefs, .settings = run.settings, .seed = run.seed});
    driver::Driver driver(session.world(), session.hooks(), std::cout, std::cerr);
    driver.setFps(run.fps);
    driver.setScreen(run.screenWidth, run.screenHeight);
    int status = driver.run(run.script, run.scriptName);
    // Drawn even after a failed script, at the size the session ended with.
    if (!run.screenshot.empty()) {
        if (saveScreenshot(session.engine(), run.screenshot, session.screenWidth(),
                           session.screenHeight()))
            log::info("screenshot " + run.screenshot + ": " +
                      std::to_string(session.screenWidth()) + " x " +
                      std::to_string(session.screenHeight()));
        else
            status = 1;
    }
    return status;
}

}  // namespace rl::app
