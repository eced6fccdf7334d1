// Replaced by the SDL2 platform layer.
