#pragma once
// SDL2, SDL2_ttf and OpenAL open by their first use (OnFirstUse.cpp). A window's start
// opens them ahead on a worker instead, so that the window's thread finds SDL ready and
// the text's and the sound's libraries load while the window opens.
namespace rl {

// Opens the three libraries and finds every function the engine calls in them; on the
// calling thread, as often as wanted (the second time finds them open).
void openDesktopLibraries();

}  // namespace rl
