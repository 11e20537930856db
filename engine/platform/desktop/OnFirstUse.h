#pragma once
// SDL2, SDL2_ttf and OpenAL open by their first use (OnFirstUse.cpp). A window's start
// opens them ahead instead: SDL on the worker that starts the video, the text's and the
// sound's libraries on the main thread while the scene file is read.
namespace rl {

// Opens the three libraries and finds every function the engine calls in them; on the
// calling thread, as often as wanted (the second time finds them open).
void openDesktopLibraries();

}  // namespace rl
