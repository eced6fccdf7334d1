// drape-capture-<program>: one program's capture engine, linked with that
// program's own simulation, frame and key actions (its _cloth, _scene and
// _shell libraries). drape-capture picks the engine by the program's name;
// the programs cannot share a process, since their globals have the same names.
//
// The run is the program's own loop pass with the window taken out: for each
// frame, the key script's presses and releases go to the queue as key
// messages, and passes run until one finds the queue empty, which draws the
// frame and applies the held keys' actions; then the picture, if this frame
// is written, is read back from the buffer the frame was drawn into.

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_options.h"
#include "capture/gif_animation.h"
#include "capture/interruption.h"
#include "capture/key_script.h"
#include "capture/offscreen_gl.h"
#include "capture/output_files.h"
#include "capture/png_file.h"
#include "capture/progress_meter.h"
#include "capture/quoted_input.h"
#include "cloth/random.h"
#include "platform/capture_platform.h"
#include "render/camera.h"
#include "render/cloth_vertex_hash.h"
#include "render/scene_setup.h"
#include "render/shapes.h"
#include "shell/main_loop.h"
#include "shell/viewport.h"

namespace {

constexpr const char* programName = DRAPE_CAPTURE_PROGRAM;

// Animations play 50 of the program's frames a second, and rest on the last
// picture before they loop.
constexpr int centisecondsPerFrame = 2;
constexpr int lastPictureCentiseconds = 150;

int report(const std::string& message, int status) {
    std::fprintf(stderr, "drape-capture: %s\n", message.c_str());
    if (status == exitBadCommand) std::fprintf(stderr, "Try 'drape-capture --help'.\n");
    return status;
}

// Where each written frame goes: one path, or numbered ones for several
// pictures; none when only the cloth's hash is asked for.
std::vector<std::string> outputPaths(const CaptureOptions& options,
                                     const std::vector<int>& written) {
    if (options.outPath.empty()) return {};
    if (options.outKind == OutputKind::animation || written.size() == 1) return {options.outPath};
    std::vector<std::string> paths;
    for (const int frame : written) paths.push_back(numberedPath(options.outPath, frame));
    return paths;
}

// The program's state before its first frame, as a fresh render window
// leaves it, with the camera the command asked for.
void startScene(const CaptureOptions& options) {
    if (options.seed) fixRandomSeed(*options.seed);
    cameraPitch = options.camera.pitch;
    cameraYaw = options.camera.yaw;
    cameraOffset = {options.camera.x, options.camera.y, options.camera.z};
    resizeViewport(options.width, options.height);
    initScene();
}

struct GlSession {
    OffscreenGl gl;
    ~GlSession() {
        if (gl.surface.context != nullptr) forgetShapeCache();
        closeOffscreenGl(gl);
    }
};

int capture(const CaptureOptions& options, const std::vector<KeyEvent>& keyEvents) {
    // Until now a signal ended the process at once, with nothing written.
    // From the first temporary file on, it is noted and acted on between
    // frames, so that what was written is removed and the ending told.
    deferInterruptions();
    const std::vector<int> written =
        options.outPath.empty() ? std::vector<int>{} : framesToWrite(options.frames, options.every);
    const std::vector<std::string> paths = outputPaths(options, written);
    std::string error;
    // Everything about the paths that can be known before drawing is found
    // here, before the GL context and its threads.
    OutputFiles outputs;
    if (!outputs.prepare(paths, error)) return report(error, exitFailed);

    GlSession session;
    if (!openOffscreenGl(session.gl, options.width, options.height, error)) {
        return report("cannot draw without a GL context: " + error, exitFailed);
    }
    startScene(options);

    // Destroyed before `outputs`, whose stream it writes its trailer to.
    GifAnimation animation;
    const bool writesAnimation =
        !options.outPath.empty() && options.outKind == OutputKind::animation;
    if (writesAnimation) {
        std::FILE* stream = outputs.start(0, error);
        if (stream == nullptr || !animation.open(stream, shownPath(options.outPath), options.width,
                                                 options.height, error)) {
            return report(error, exitFailed);
        }
    }

    std::vector<unsigned char> picture(static_cast<std::size_t>(options.width) * options.height *
                                       3);
    ProgressMeter progress(std::string("drape-capture ") + programName, options.frames);
    std::size_t nextEvent = 0;
    std::size_t nextWritten = 0;
    // What a noted signal does, once the frame under way is done.
    const auto endIfInterrupted = [&](int frame) {
        const int signalNumber = interruptionSignal();
        if (signalNumber == 0) return;
        progress.finish();
        std::fprintf(stderr, "drape-capture: interrupted at frame %d; nothing written\n", frame);
        outputs.discard();
        endByInterruption(signalNumber);
    };
    MainLoop loop;
    for (int frame = 1; frame <= options.frames; ++frame) {
        for (const KeyEvent& event : takeKeyEvents(keyEvents, nextEvent, frame)) {
            captureQueueMessage({nullptr, event.down ? messageKeyDown : messageKeyUp,
                                 static_cast<std::uintptr_t>(event.virtualKey), 0});
        }
        // Nothing in a capture ends the loop: the key script refuses Escape
        // and F1, and an interruption is caught below.
        runPassesForOneFrame(loop);
        if (nextWritten < written.size() && frame == written[nextWritten]) {
            readOffscreenPicture(session.gl, picture.data());
            bool ok = true;
            if (options.outKind == OutputKind::animation) {
                const bool last = nextWritten + 1 == written.size();
                const int delay = last ? lastPictureCentiseconds
                                       : (written[nextWritten + 1] - frame) * centisecondsPerFrame;
                ok = animation.addFrame(picture.data(), delay, error);
            } else {
                std::FILE* stream = outputs.start(nextWritten, error);
                ok = stream != nullptr &&
                     writePng(stream, shownPath(paths[nextWritten]), picture.data(), options.width,
                              options.height, error) &&
                     outputs.finish(error);
            }
            if (!ok) {
                progress.finish();
                return report(error, exitFailed);
            }
            ++nextWritten;
        }
        progress.frameDone(frame);
        endIfInterrupted(frame);
    }
    progress.finish();

    if (writesAnimation && !animation.close(error)) return report(error, exitFailed);
    // The last moment a signal can still undo the capture: once the files
    // have their names, it is done.
    endIfInterrupted(options.frames);
    if (!outputs.publish(error)) return report(error, exitFailed);
    if (options.printClothHash) std::printf("%016" PRIx64 "\n", clothVertexHash());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    catchInterruptions();
    // A crash (in the GL driver, most likely: under a tight memory limit,
    // say) cannot be carried on from, but need not leave files behind.
    removeOutputsOnCrash();
    // Nor need a second Ctrl-C, which ends the capture at once.
    setImmediateEndCleanup(removeOutputsAtOnce);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(arguments, options, error)) return report(error, exitBadCommand);
    if (options.help) {
        std::fputs(captureUsage(), stdout);
        return 0;
    }
    std::vector<KeyEvent> keyEvents;
    if (!options.keysPath.empty() && !readKeyScript(options.keysPath, keyEvents, error)) {
        return report(error, exitBadCommand);
    }
    return capture(options, keyEvents);
}
