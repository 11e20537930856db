#pragma once
// Sends the saved data to IndexedDB at the end of every frame that wrote it. The file in
// /data lives in the page's memory; the page notes every write to it and copies the folder
// to IndexedDB (one copy at a time, another after it when writes came meanwhile), so a
// closed tab loses at most the frame it was closed in. Joins the frame after the session's
// own flush, which writes the frame's changes into the file.
#include <emscripten.h>

#include "engine/core/Engine.h"

namespace rl::app {

class SavedDataSync final : public EngineSystem {
  public:
    explicit SavedDataSync(Engine& engine) : engine_(engine) { engine_.addSystem(this); }
    ~SavedDataSync() override { engine_.removeSystem(this); }
    SavedDataSync(const SavedDataSync&) = delete;
    SavedDataSync& operator=(const SavedDataSync&) = delete;

    void onFrameEnd() override {
        EM_ASM({ Module.ridgelineSaveIfWritten(); });
    }

  private:
    Engine& engine_;
};

}  // namespace rl::app
