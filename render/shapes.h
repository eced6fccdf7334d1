#pragma once
// Cached solid shapes (placeholder until the drawing lands).

// Forgets every cached display list. The shell calls it when the GL context
// that recorded them is deleted.
void forgetShapeCache();
