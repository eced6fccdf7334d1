#pragma once
// placeholder until the GL layer lands
bool webGlContextMadeCurrent();
void webGlContextGoing();
