// SDL2 (with SDL2_ttf) and OpenAL are opened by their first use rather than when the game
// starts: a headless run uses neither, and loading them with the sixty-odd libraries they
// bring along (X11, Wayland, PulseAudio and its codecs, FreeType, HarfBuzz, GLib...) took
// longer than the rest of its start. Each function the engine calls is defined here by its
// own name and signature (the compiler holds them to the library's headers) and, on its
// first call, finds the library's own and calls that from then on. A library that cannot
// be opened ends the game as the system's loader would have at its start. The game does not
// link the libraries, so a call of a new SDL, SDL_ttf or OpenAL function needs its entry
// here too: without one the link fails with "undefined reference to SDL_Xxx".
#include "engine/platform/desktop/OnFirstUse.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The values index kFiles and the two arrays in opened(), and their order is the order in which
// openDesktopLibraries() opens the libraries. kLibraries is the count, so it stays last.
enum Library { kSdl, kTtf, kOpenAl, kLibraries };
// Same order as Library. The names carry the major version, as an installed library's file does,
// so no development package is needed to run the game. A library added to the enum needs its name
// here too: the array would otherwise hold a null there, which dlopen takes to mean the game
// itself, and the functions would be sought in the wrong place.
constexpr const char* kFiles[kLibraries] = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0",
                                            "libopenal.so.1"};

// Callers pass the text of dlerror() straight after the failed call, before another dl call can
// replace it. Since this does not return, opened() and find() hand back only pointers that are not
// null, and their callers need no check.
[[noreturn]] void cannotLoad(const char* what) {
    std::fprintf(stderr, "ridgeline: %s\n", what);
    // _Exit runs no static destructors and no atexit handlers, which could call into a library
    // that is not there. It need not flush streams either, but stderr is unbuffered, so the
    // message above is already out. 127 is also the status with which the Linux loader ends a
    // program whose library is missing.
    std::_Exit(127);
}

// Gives the handle of a library, opening it on the first call. Other threads that ask for the same
// library meanwhile wait in call_once until it is open. Nothing here closes a handle, because the
// addresses kept in the entries point into the library for the rest of the run.
void* opened(Library library) {
    // One flag for each library, not one for all: while one thread is opening SDL, another can
    // open OpenAL without waiting for it.
    static std::once_flag once[kLibraries];
    static void* handles[kLibraries] = {};
    std::call_once(once[library], [library] {
        // RTLD_LAZY leaves the library's own function references to be bound when they are first
        // called, which shortens the opening. RTLD_LOCAL keeps its names from serving libraries
        // loaded later, so its functions are reached through the handle.
        handles[library] = ::dlopen(kFiles[library], RTLD_LAZY | RTLD_LOCAL);
        if (!handles[library]) cannotLoad(::dlerror());
    });
    // Read without a lock: call_once makes the write in the lambda visible to each thread that
    // returns from it, whether or not that thread ran the lambda.
    return handles[library];
}

// One function of a library: found by its first call, or ahead by openDesktopLibraries().
class Entry {
  public:
    // Runs while the program's static objects are being set up, once for each RL_ON_FIRST_USE line
    // below. It only notes the library and the name and opens nothing, so a headless run pays no
    // more than this for the list.
    Entry(Library library, const char* name) : library_(library), name_(name) {
        // The address stays valid because the entries are namespace-scope objects, which are not
        // moved and last as long as the program.
        all().push_back(this);
    }
    // The path of every forwarded call. Once the function is found, the cost is one atomic load
    // and a call through the pointer; before that, find() does the work on the calling thread.
    void* get() {
        // Acquire pairs with the release in find(): a thread that sees the address also sees all
        // that the finding thread did before storing it, the loading of the library included.
        void* found = real_.load(std::memory_order_acquire);
        return found ? found : find();
    }
    // Looks the function up whether or not it is already known, which is why
    // openDesktopLibraries() can run again. Two threads may get here together for the same entry;
    // both find the same address, so the second store changes nothing.
    void* find() {
        // The search goes through the library's handle, not the whole process. The game defines a
        // function of the same name itself, and a search that began with the game could return
        // that one, which would then call itself without end.
        void* found = ::dlsym(opened(library_), name_);
        if (!found) cannotLoad(::dlerror());
        real_.store(found, std::memory_order_release);
        return found;
    }
    // The list is a local static so that it exists before the first entry adds itself, whatever
    // the order of initialization. The entries are all made at start, so after that the list is
    // only read and needs no lock.
    static std::vector<Entry*>& all() {
        static std::vector<Entry*> entries;
        return entries;
    }
    Library library() const { return library_; }

  private:
    Library library_;
    // Not a copy: it points to the string literal that the macro makes from the function's name,
    // which lasts for the whole run.
    const char* name_;
    // Null until the function is found; after that it holds the address for good and is never
    // reset.
    std::atomic<void*> real_{nullptr};
};

}  // namespace

namespace rl {

// Goes over the whole list once for each library and picks out its entries: the first pass finds
// the SDL functions, the second those of SDL_ttf, the third those of OpenAL. This is stricter than
// the first-use path: a listed function that the installed library lacks ends the game here, even
// if the game would never have called it.
void openDesktopLibraries() {
    // Library by library, each with its functions found, so that the window's thread
    // meets SDL ready while the text's and the sound's libraries are still being opened.
    for (int library = 0; library < kLibraries; ++library)
        for (Entry* entry : Entry::all())
            if (entry->library() == library) entry->find();
}

}  // namespace rl

// Makes an entry and the function that forwards to it. The parameters and the arguments each come
// in their own parentheses, so that their commas do not split them into further macro arguments; a
// function without any passes () twice. decltype(&name) takes the pointer's type from the function
// itself, so the cast cannot drift from the signature, and returning the call's value also
// compiles where the result is void. A function with a variable argument list cannot be forwarded
// this way.
#define RL_ON_FIRST_USE(library, result, name, parameters, arguments)          \
    namespace {                                                                \
    Entry name##Entry(library, #name);                                         \
    }                                                                          \
    extern "C" result name parameters {                                        \
        return reinterpret_cast<decltype(&name)>(name##Entry.get()) arguments; \
    }

// This line makes SDL_AddTimerEntry with the name "SDL_AddTimer", and the function SDL_AddTimer.
// Its first call finds real_ null, opens libSDL2-2.0.so.0, looks the name up and stores the
// address; the second goes straight there. In a new line, keep the arguments in the order of the
// parameters: swapping two of the same type, such as w and h of SDL_SetWindowSize, still compiles.
// A header macro is listed under the function behind it, as SDL_UpperBlit is for SDL_BlitSurface.
RL_ON_FIRST_USE(kSdl, SDL_TimerID, SDL_AddTimer,
                (Uint32 interval, SDL_TimerCallback callback, void* param),
                (interval, callback, param))
RL_ON_FIRST_USE(kSdl, SDL_Surface*, SDL_ConvertSurfaceFormat,
                (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
RL_ON_FIRST_USE(kSdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
                (Uint32 flags, int width, int height, int depth, Uint32 format),
                (flags, width, height, depth, format))
RL_ON_FIRST_USE(kSdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                (pixels, width, height, depth, pitch, format))
RL_ON_FIRST_USE(kSdl, SDL_Renderer*, SDL_CreateRenderer,
                (SDL_Window * window, int index, Uint32 flags), (window, index, flags))
RL_ON_FIRST_USE(kSdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
RL_ON_FIRST_USE(kSdl, SDL_Texture*, SDL_CreateTexture,
                (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                (renderer, format, access, w, h))
RL_ON_FIRST_USE(kSdl, SDL_Texture*, SDL_CreateTextureFromSurface,
                (SDL_Renderer * renderer, SDL_Surface* surface), (renderer, surface))
RL_ON_FIRST_USE(kSdl, SDL_Window*, SDL_CreateWindow,
                (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags))
RL_ON_FIRST_USE(kSdl, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
RL_ON_FIRST_USE(kSdl, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
RL_ON_FIRST_USE(kSdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
RL_ON_FIRST_USE(kSdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
RL_ON_FIRST_USE(kSdl, void, SDL_GameControllerClose, (SDL_GameController * gamecontroller),
                (gamecontroller))
RL_ON_FIRST_USE(kSdl, int, SDL_GameControllerEventState, (int state), (state))
RL_ON_FIRST_USE(kSdl, SDL_GameController*, SDL_GameControllerFromInstanceID, (SDL_JoystickID joyid),
                (joyid))
RL_ON_FIRST_USE(kSdl, SDL_bool, SDL_GameControllerGetAttached,
                (SDL_GameController * gamecontroller), (gamecontroller))
RL_ON_FIRST_USE(kSdl, SDL_Joystick*, SDL_GameControllerGetJoystick,
                (SDL_GameController * gamecontroller), (gamecontroller))
RL_ON_FIRST_USE(kSdl, SDL_GameController*, SDL_GameControllerOpen, (int joystick_index),
                (joystick_index))
RL_ON_FIRST_USE(kSdl, int, SDL_GameControllerRumble,
                (SDL_GameController * gamecontroller, Uint16 low_frequency_rumble,
                 Uint16 high_frequency_rumble, Uint32 duration_ms),
                (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms))
RL_ON_FIRST_USE(kSdl, void, SDL_GameControllerUpdate, (), ())
RL_ON_FIRST_USE(kSdl, const char*, SDL_GetCurrentVideoDriver, (), ())
RL_ON_FIRST_USE(kSdl, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect),
                (displayIndex, rect))
RL_ON_FIRST_USE(kSdl, const char*, SDL_GetError, (), ())
RL_ON_FIRST_USE(kSdl, const char*, SDL_GetHint, (const char* name), (name))
RL_ON_FIRST_USE(kSdl, Uint64, SDL_GetPerformanceCounter, (), ())
RL_ON_FIRST_USE(kSdl, Uint64, SDL_GetPerformanceFrequency, (), ())
RL_ON_FIRST_USE(kSdl, void, SDL_GetRGBA,
                (Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b,
                 Uint8* a),
                (pixel, format, r, g, b, a))
RL_ON_FIRST_USE(kSdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info),
                (renderer, info))
RL_ON_FIRST_USE(kSdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
                (renderer, w, h))
RL_ON_FIRST_USE(kSdl, int, SDL_GetWindowBordersSize,
                (SDL_Window * window, int* top, int* left, int* bottom, int* right),
                (window, top, left, bottom, right))
RL_ON_FIRST_USE(kSdl, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
RL_ON_FIRST_USE(kSdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
RL_ON_FIRST_USE(kSdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                (window, w, h))
RL_ON_FIRST_USE(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
RL_ON_FIRST_USE(kSdl, SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
RL_ON_FIRST_USE(kSdl, int, SDL_JoystickEventState, (int state), (state))
RL_ON_FIRST_USE(kSdl, SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
RL_ON_FIRST_USE(kSdl, void, SDL_LockJoysticks, (), ())
RL_ON_FIRST_USE(kSdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
RL_ON_FIRST_USE(kSdl, int, SDL_NumJoysticks, (), ())
RL_ON_FIRST_USE(kSdl, int, SDL_PollEvent, (SDL_Event * event), (event))
RL_ON_FIRST_USE(kSdl, int, SDL_PushEvent, (SDL_Event * event), (event))
RL_ON_FIRST_USE(kSdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
RL_ON_FIRST_USE(kSdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
RL_ON_FIRST_USE(kSdl, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode),
                (file, mode))
RL_ON_FIRST_USE(kSdl, SDL_bool, SDL_RemoveTimer, (SDL_TimerID id), (id))
RL_ON_FIRST_USE(kSdl, int, SDL_RenderCopy,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                 const SDL_Rect* dstrect),
                (renderer, texture, srcrect, dstrect))
RL_ON_FIRST_USE(kSdl, int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect),
                (renderer, rect))
RL_ON_FIRST_USE(kSdl, int, SDL_RenderGeometry,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                 int num_vertices, const int* indices, int num_indices),
                (renderer, texture, vertices, num_vertices, indices, num_indices))
RL_ON_FIRST_USE(kSdl, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
RL_ON_FIRST_USE(kSdl, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
                (renderer, rect))
RL_ON_FIRST_USE(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
RL_ON_FIRST_USE(kSdl, SDL_bool, SDL_SetHintWithPriority,
                (const char* name, const char* value, SDL_HintPriority priority),
                (name, value, priority))
RL_ON_FIRST_USE(kSdl, int, SDL_SetRenderDrawBlendMode,
                (SDL_Renderer * renderer, SDL_BlendMode blendMode), (renderer, blendMode))
RL_ON_FIRST_USE(kSdl, int, SDL_SetRenderDrawColor,
                (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                (renderer, r, g, b, a))
RL_ON_FIRST_USE(kSdl, int, SDL_SetSurfaceBlendMode,
                (SDL_Surface * surface, SDL_BlendMode blendMode), (surface, blendMode))
RL_ON_FIRST_USE(kSdl, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha),
                (texture, alpha))
RL_ON_FIRST_USE(kSdl, int, SDL_SetTextureBlendMode,
                (SDL_Texture * texture, SDL_BlendMode blendMode), (texture, blendMode))
RL_ON_FIRST_USE(kSdl, int, SDL_SetTextureColorMod,
                (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b), (texture, r, g, b))
RL_ON_FIRST_USE(kSdl, int, SDL_SetTextureScaleMode,
                (SDL_Texture * texture, SDL_ScaleMode scaleMode), (texture, scaleMode))
RL_ON_FIRST_USE(kSdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags),
                (window, flags))
RL_ON_FIRST_USE(kSdl, void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon),
                (window, icon))
RL_ON_FIRST_USE(kSdl, void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y),
                (window, x, y))
RL_ON_FIRST_USE(kSdl, void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
RL_ON_FIRST_USE(kSdl, void, SDL_TLSCleanup, (), ())
RL_ON_FIRST_USE(kSdl, void, SDL_UnlockJoysticks, (), ())
RL_ON_FIRST_USE(kSdl, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
RL_ON_FIRST_USE(kSdl, int, SDL_UpdateTexture,
                (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                (texture, rect, pixels, pitch))
RL_ON_FIRST_USE(kSdl, int, SDL_UpperBlit,
                (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
                (src, srcrect, dst, dstrect))
RL_ON_FIRST_USE(kSdl, Uint32, SDL_WasInit, (Uint32 flags), (flags))

RL_ON_FIRST_USE(kTtf, void, TTF_CloseFont, (TTF_Font * font), (font))
RL_ON_FIRST_USE(kTtf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
RL_ON_FIRST_USE(kTtf, int, TTF_Init, (), ())
RL_ON_FIRST_USE(kTtf, TTF_Font*, TTF_OpenFontRW, (SDL_RWops * src, int freesrc, int ptsize),
                (src, freesrc, ptsize))
RL_ON_FIRST_USE(kTtf, void, TTF_Quit, (), ())
RL_ON_FIRST_USE(kTtf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
                (TTF_Font * font, const char* text, SDL_Color fg, Uint32 wrapLength),
                (font, text, fg, wrapLength))
RL_ON_FIRST_USE(kTtf, void, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline))
RL_ON_FIRST_USE(kTtf, int, TTF_SetFontSize, (TTF_Font * font, int ptsize), (font, ptsize))
RL_ON_FIRST_USE(kTtf, void, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))
RL_ON_FIRST_USE(kTtf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                (font, text, w, h))

RL_ON_FIRST_USE(kOpenAl, void, alBufferData,
                (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
                (buffer, format, data, size, freq))
RL_ON_FIRST_USE(kOpenAl, void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
RL_ON_FIRST_USE(kOpenAl, void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
RL_ON_FIRST_USE(kOpenAl, void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
RL_ON_FIRST_USE(kOpenAl, void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
RL_ON_FIRST_USE(kOpenAl, ALenum, alGetError, (), ())
RL_ON_FIRST_USE(kOpenAl, void, alGetSourcei, (ALuint source, ALenum param, ALint* value),
                (source, param, value))
RL_ON_FIRST_USE(kOpenAl, void, alSourcePlay, (ALuint source), (source))
RL_ON_FIRST_USE(kOpenAl, void, alSourceStop, (ALuint source), (source))
RL_ON_FIRST_USE(kOpenAl, void, alSourcef, (ALuint source, ALenum param, ALfloat value),
                (source, param, value))
RL_ON_FIRST_USE(kOpenAl, void, alSourcei, (ALuint source, ALenum param, ALint value),
                (source, param, value))
RL_ON_FIRST_USE(kOpenAl, ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
RL_ON_FIRST_USE(kOpenAl, ALCcontext*, alcCreateContext,
                (ALCdevice * device, const ALCint* attrlist), (device, attrlist))
RL_ON_FIRST_USE(kOpenAl, void, alcDestroyContext, (ALCcontext * context), (context))
RL_ON_FIRST_USE(kOpenAl, ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
RL_ON_FIRST_USE(kOpenAl, ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename))
