// SDL, opened when the window display starts. Linked in, SDL and the
// libraries it brings (X11, Wayland, audio, D-Bus: about fifty) were mapped
// and relocated at every start, costing a program shown in the terminal or
// headless more than all the rest of its start-up.
#ifndef PC_HOST_SDL_LIBRARY_H
#define PC_HOST_SDL_LIBRARY_H

#include <SDL.h>

#include <string>

// The SDL functions the window display calls, each found by its own name.
#define SDL_LIBRARY_FUNCTIONS(F)                                                                                    \
    F(SDL_CloseAudioDevice) F(SDL_CreateRenderer) F(SDL_CreateTexture) F(SDL_CreateWindow) F(SDL_DestroyRenderer)   \
    F(SDL_DestroyTexture) F(SDL_DestroyWindow) F(SDL_GetCurrentVideoDriver) F(SDL_GetDisplayUsableBounds)           \
    F(SDL_GetError) F(SDL_GetModState) F(SDL_GetRendererOutputSize) F(SDL_GetTicks) F(SDL_Init)                     \
    F(SDL_InitSubSystem) F(SDL_OpenAudioDevice) F(SDL_PauseAudioDevice) F(SDL_PollEvent) F(SDL_Quit)                \
    F(SDL_RenderClear) F(SDL_RenderCopy) F(SDL_RenderPresent) F(SDL_SetRenderDrawColor)                            \
    F(SDL_SetTextureScaleMode) F(SDL_SetWindowFullscreen) F(SDL_ShowWindow) F(SDL_StartTextInput)                   \
    F(SDL_UpdateTexture) F(SDL_WaitEventTimeout)

struct sdl_library {
#define SDL_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
    SDL_LIBRARY_FUNCTIONS(SDL_LIBRARY_POINTER)
#undef SDL_LIBRARY_POINTER
};

// The functions, filled in by open_sdl.
extern sdl_library sdl;

// Opens SDL (once); false with the loader's message when it or one of the
// functions cannot be found.
bool open_sdl(std::string& error);

#endif
