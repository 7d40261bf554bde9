// A stand-in for SDL whose game controller subsystem never starts: every function the game
// looks up is there, and starting a subsystem fails as it does on a machine where SDL cannot
// reach its devices.
#include <SDL.h>

extern "C" {

SDL_bool SDL_SetHint(const char*, const char*) {
    return SDL_FALSE;
}
int SDL_InitSubSystem(Uint32) {
    return -1;
}
void SDL_QuitSubSystem(Uint32) {}
Uint8 SDL_EventState(Uint32, int) {
    return 0;
}
int SDL_PeepEvents(SDL_Event*, int, SDL_eventaction, Uint32, Uint32) {
    return 0;
}
int SDL_NumJoysticks() {
    return 0;
}
SDL_bool SDL_IsGameController(int) {
    return SDL_FALSE;
}
SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int) {
    return -1;
}
SDL_GameController* SDL_GameControllerOpen(int) {
    return nullptr;
}
void SDL_GameControllerClose(SDL_GameController*) {}
SDL_bool SDL_GameControllerGetAttached(SDL_GameController*) {
    return SDL_FALSE;
}
void SDL_GameControllerUpdate() {}
Uint8 SDL_GameControllerGetButton(SDL_GameController*, SDL_GameControllerButton) {
    return 0;
}
Sint16 SDL_GameControllerGetAxis(SDL_GameController*, SDL_GameControllerAxis) {
    return 0;
}
}
