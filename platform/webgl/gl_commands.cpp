/*
 * Carries out the layer's GL 1.1 commands on a GlLayerContext. submit records a command into the
 * list being compiled, executes it, or both, and execute hands each kind to the vertex pipeline,
 * the device or the display lists. Primitives gather in the context's batch until flushBatch
 * closes it, draws it in one device call and clears it. Each change of device state that affects
 * drawing (viewport, clear, depth test or function) flushes first, so the batch is drawn under the
 * state it was built with. Errors are kept as GL keeps them: only the first since the last
 * takeError survives.
 */
#include "platform/webgl/gl_commands.h"

#include <algorithm>
#include <utility>

namespace {

// GL's least nesting of glCallList within lists; deeper calls are ignored,
// which also ends a list that calls itself.
constexpr int maxListNesting = 64;

// A batch is sent when a primitive ends with this many vertices in it, even
// if nothing else asks for it, so that a scene of many primitives needs no
// more memory than a few of them.
constexpr std::size_t batchVertexLimit = 1 << 16;

// The commands GL allows between glBegin and glEnd.
bool allowedInsidePrimitive(CommandKind kind) {
    switch (kind) {
    case CommandKind::vertex:
    case CommandKind::normal:
    case CommandKind::colour:
    case CommandKind::end:
    // callList may pass because each command of the called list goes through execute and is
    // checked again there.
    case CommandKind::callList: return true;
    default: return false;
    }
}

// Relies on GL_NEVER through GL_ALWAYS being the eight consecutive values of the GL headers.
bool isDepthFunction(unsigned function) { return function >= GL_NEVER && function <= GL_ALWAYS; }

bool isHint(unsigned target, unsigned mode) {
    const bool validTarget = target == GL_PERSPECTIVE_CORRECTION_HINT ||
                             target == GL_POINT_SMOOTH_HINT || target == GL_LINE_SMOOTH_HINT ||
                             target == GL_POLYGON_SMOOTH_HINT || target == GL_FOG_HINT;
    const bool validMode = mode == GL_DONT_CARE || mode == GL_FASTEST || mode == GL_NICEST;
    return validTarget && validMode;
}

constexpr unsigned clearableBits =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Declared ahead because execute and callList call each other.
void callList(GlLayerContext& context, std::uint32_t name);

// The batch may put a primitive ahead of a run of its own colour only while
// the depth test is off or keeps the nearest or the farthest fragment, so
// that which of two fragments of one colour comes first does not matter
// (draw_batch.h). Set after each change of the depth state, which sends the
// batch first.
void depthStateChanged(GlLayerContext& context) {
    const unsigned f = context.depthFunction;
    // With the test on and GL_EQUAL, GL_NOTEQUAL, GL_NEVER or GL_ALWAYS, the batch keeps strict
    // issue order.
    const bool extremeWins = f == GL_LESS || f == GL_LEQUAL || f == GL_GREATER || f == GL_GEQUAL;
    context.batch.allowSameColourReordering(!context.depthTest || extremeWins);
}

void setCapability(GlLayerContext& context, unsigned capability, bool on) {
    switch (capability) {
    case GL_DEPTH_TEST:
        // Flushed before the device changes, so queued primitives are drawn under the old depth
        // state.
        flushBatch(context);
        context.device->setDepthTest(on);
        context.depthTest = on;
        // Must follow the update of context.depthTest, which it reads.
        depthStateChanged(context);
        return;
    // No flush is needed: the pipeline works lighting into each vertex's colour as it is added,
    // and the batch keeps final colours.
    case GL_LIGHTING: context.pipeline.setLighting(on); return;
    case GL_LIGHT0: context.pipeline.setLight0(on); return;
    // Any other capability, GL_LIGHT1 included, raises GL_INVALID_ENUM and changes nothing.
    default: recordError(context, GL_INVALID_ENUM); return;
    }
}

void execute(GlLayerContext& context, const GlCommand& command, const DisplayList* list) {
    VertexPipeline& pipeline = context.pipeline;
    if (pipeline.insidePrimitive() && !allowedInsidePrimitive(command.kind)) {
        recordError(context, GL_INVALID_OPERATION);
        return;
    }
    const float* f = command.f;
    switch (command.kind) {
    // recordError given GL_NO_ERROR changes nothing, so the pipeline's result codes are passed
    // straight to it.
    case CommandKind::begin: recordError(context, pipeline.begin(command.a)); return;
    case CommandKind::end:
        recordError(context, pipeline.end());
        // Checked only at end, so a begin/end block is never split across batches. The batch can
        // pass 65536 vertices by whatever that block added.
        if (context.batch.vertexCount() >= batchVertexLimit) flushBatch(context);
        return;
    case CommandKind::vertex: pipeline.vertex(f[0], f[1], f[2]); return;
    case CommandKind::normal: pipeline.setNormal({f[0], f[1], f[2]}); return;
    case CommandKind::colour: pipeline.setColour({f[0], f[1], f[2], f[3]}); return;
    case CommandKind::matrixMode: recordError(context, pipeline.setMatrixMode(command.a)); return;
    case CommandKind::loadIdentity: pipeline.loadIdentity(); return;
    case CommandKind::pushMatrix: recordError(context, pipeline.pushMatrix()); return;
    case CommandKind::popMatrix: recordError(context, pipeline.popMatrix()); return;
    case CommandKind::rotate: pipeline.multiply(rotationMatrix(f[0], f[1], f[2], f[3])); return;
    case CommandKind::translate: pipeline.multiply(translationMatrix(f[0], f[1], f[2])); return;
    case CommandKind::multiplyMatrix:
        // Only a list's own matrices can be reached by index. With no list, or an index out of
        // range, nothing happens. Outside a list, submitMultiply applies the matrix directly.
        if (list != nullptr && command.a < list->matrices.size())
            pipeline.multiply(list->matrices[command.a]);
        return;
    case CommandKind::viewport:
        // Validated before flushing, so a rejected call leaves the batch and the device as they
        // were.
        if (command.i[2] < 0 || command.i[3] < 0) {
            recordError(context, GL_INVALID_VALUE);
            return;
        }
        flushBatch(context);
        context.device->setViewport(command.i[0], command.i[1], command.i[2], command.i[3]);
        return;
    case CommandKind::clear:
        // For example, GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT passes, and the device receives
        // only GL_COLOR_BUFFER_BIT. A mask of the accumulation bit alone flushes but clears
        // nothing.
        if ((command.a & ~(clearableBits | GL_ACCUM_BUFFER_BIT)) != 0) {
            recordError(context, GL_INVALID_VALUE);
            return;
        }
        flushBatch(context);
        // No accumulation buffer here: its bit clears nothing, as on a
        // desktop visual without one.
        if ((command.a & clearableBits) != 0) context.device->clear(command.a & clearableBits);
        return;
    case CommandKind::clearColour:
        // No flush is needed: the clear colour matters only to a later clear, which flushes for
        // itself. Values are clamped to [0, 1], as GL clamps them.
        context.device->setClearColour(std::clamp(f[0], 0.0f, 1.0f), std::clamp(f[1], 0.0f, 1.0f),
                                       std::clamp(f[2], 0.0f, 1.0f), std::clamp(f[3], 0.0f, 1.0f));
        return;
    case CommandKind::clearDepth:
        context.device->setClearDepth(std::clamp(f[0], 0.0f, 1.0f));
        return;
    case CommandKind::enable: setCapability(context, command.a, true); return;
    case CommandKind::disable: setCapability(context, command.a, false); return;
    case CommandKind::depthFunction:
        if (!isDepthFunction(command.a)) {
            recordError(context, GL_INVALID_ENUM);
            return;
        }
        // As with the depth test, queued primitives must be drawn under the old function.
        flushBatch(context);
        context.device->setDepthFunction(command.a);
        context.depthFunction = command.a;
        depthStateChanged(context);
        return;
    case CommandKind::shadeModel: recordError(context, pipeline.setShadeModel(command.a)); return;
    case CommandKind::hint:
        // Accepted and without effect: the GPU interpolates colours with
        // perspective correction whatever the hint.
        if (!isHint(command.a, command.b)) recordError(context, GL_INVALID_ENUM);
        return;
    case CommandKind::light:
        // One light: light 0.
        if (command.a != GL_LIGHT0) {
            recordError(context, GL_INVALID_ENUM);
            return;
        }
        // The pipeline checks the parameter name and reads from f as many values as that name
        // takes.
        recordError(context, pipeline.setLight0Parameter(command.b, f));
        return;
    case CommandKind::polygonMode:
        recordError(context, pipeline.setPolygonMode(command.a, command.b));
        return;
    case CommandKind::callList: callList(context, command.a); return;
    }
}

void callList(GlLayerContext& context, std::uint32_t name) {
    const DisplayList* list = context.lists.find(name);
    // Unknown names and lists without commands both give null here. A call 64 levels deep is
    // dropped with no error.
    if (list == nullptr || context.listNesting >= maxListNesting) return;
    ++context.listNesting;
    // The list is passed along so that its multiplyMatrix commands can index its matrices.
    for (const GlCommand& command : list->commands) execute(context, command, list);
    --context.listNesting;
}

}  // namespace

void recordError(GlLayerContext& context, unsigned error) {
    if (context.error == GL_NO_ERROR) context.error = error;
}

void submit(GlLayerContext& context, const GlCommand& command) {
    // GL_COMPILE stops after recording; GL_COMPILE_AND_EXECUTE falls through to run the command as
    // well.
    if (context.compiling) {
        context.compiled.commands.push_back(command);
        if (!context.executeWhileCompiling) return;
    }
    // No list is passed: a command run directly has no list's matrices behind it.
    execute(context, command, nullptr);
}

void submitMultiply(GlLayerContext& context, const Matrix4& matrix) {
    if (context.compiling) {
        GlCommand command(CommandKind::multiplyMatrix);
        // The index into the compiled list's matrices; for example, the third matrix recorded into
        // a list gets a = 2.
        command.a = static_cast<std::uint32_t>(context.compiled.matrices.size());
        context.compiled.matrices.push_back(matrix);
        context.compiled.commands.push_back(command);
        if (!context.executeWhileCompiling) return;
    }
    // This path bypasses execute, so it makes the inside-primitive check itself.
    if (context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return;
    }
    context.pipeline.multiply(matrix);
}

void flushBatch(GlLayerContext& context) {
    if (context.batch.empty()) return;
    // close moves the open run into vertices() and runs(); without it, the device would miss the
    // last primitives.
    context.batch.close();
    context.device->draw(context.batch);
    // Clearing keeps the batch's storage for the next frame.
    context.batch.clear();
}

std::uint32_t generateLists(GlLayerContext& context, std::int32_t range) {
    if (range < 0) {
        recordError(context, GL_INVALID_VALUE);
        return 0;
    }
    if (context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return 0;
    }
    return context.lists.generate(static_cast<std::uint32_t>(range));
}

void deleteLists(GlLayerContext& context, std::uint32_t first, std::int32_t range) {
    if (range < 0) {
        recordError(context, GL_INVALID_VALUE);
        return;
    }
    if (context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return;
    }
    // A range of 0 removes nothing.
    context.lists.remove(first, static_cast<std::uint32_t>(range));
}

void newList(GlLayerContext& context, std::uint32_t name, unsigned mode) {
    if (name == 0) {
        recordError(context, GL_INVALID_VALUE);
        return;
    }
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
        recordError(context, GL_INVALID_ENUM);
        return;
    }
    // newList cannot nest, nor start between begin and end.
    if (context.compiling || context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return;
    }
    context.compiling = true;
    context.compilingName = name;
    context.executeWhileCompiling = mode == GL_COMPILE_AND_EXECUTE;
    // The name need not come from generateLists: store marks it taken when the list ends.
    context.compiled = DisplayList{};
}

void endList(GlLayerContext& context) {
    if (!context.compiling || context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return;
    }
    context.compiling = false;
    // exchange leaves compiled empty. A list that recorded nothing replaces and erases what the
    // name held before.
    context.lists.store(context.compilingName, std::exchange(context.compiled, DisplayList{}));
}

unsigned takeError(GlLayerContext& context) {
    // Asking inside a primitive is itself an error: GL_NO_ERROR is returned, and
    // GL_INVALID_OPERATION is kept for the next call.
    if (context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return GL_NO_ERROR;
    }
    const unsigned error = std::exchange(context.error, GL_NO_ERROR);
    // The layer's own error comes first. The device is asked only when the layer has none.
    return error != GL_NO_ERROR ? error : context.device->takeError();
}

void flushDevice(GlLayerContext& context, bool waitForIt) {
    if (context.pipeline.insidePrimitive()) {
        recordError(context, GL_INVALID_OPERATION);
        return;
    }
    flushBatch(context);
    // waitForIt selects finish, which waits for the device; flush only sends the work on.
    waitForIt ? context.device->finish() : context.device->flush();
}
