// SDL's text input and URL handler behind the interface layer's back.
#include "platform/render/system_shell.h"

#include <SDL.h>

void SystemShell::start_text_input(Rect2 area) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // The casts cut toward zero, so a coordinate of 10.9 becomes 10.
    SDL_Rect r{static_cast<int>(area.position.x), static_cast<int>(area.position.y),
               static_cast<int>(area.size.x), static_cast<int>(area.size.y)};
    // Set before input starts, so the input method already knows where the field lies.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SystemShell::stop_text_input() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

bool SystemShell::open_url(const String& address, String& error) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    // Written on failure alone; after a success the caller's string keeps its earlier content.
    error = SDL_GetError();
    return false;
}
