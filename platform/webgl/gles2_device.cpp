/*
 * Draws the layer's batches through GLES2 with one pass-through shader program and one vertex
 * buffer, and forwards GL 1.1's viewport, clear, depth and error calls to the matching GLES2
 * functions. makeGles2Device loads the function table, then build compiles and links the program,
 * makes the buffer and resets the forwarded state; only a device whose build succeeded is
 * returned. draw binds the program, buffer and attributes afresh for each batch and issues one
 * draw call per run, and the destructor unbinds them before deleting the objects.
 */
#include "platform/webgl/gles2_device.h"

#include <cstddef>

#include "platform/webgl/gles2_functions.h"

namespace {

// Fixed locations, bound to the shader's attribute names before linking, so draw can point at them
// without looking them up.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

// The vertices come in clip coordinates with their colours already worked
// out: the shaders only pass them on.
constexpr const char* vertexShaderSource = R"(
attribute vec4 clipPosition;
attribute vec4 colour;
varying vec4 vertexColour;
void main() {
    gl_Position = clipPosition;
    vertexColour = colour;
}
)";

// GLES2 fragment shaders have no default float precision: highp where the device supports it,
// mediump otherwise.
constexpr const char* fragmentShaderSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 vertexColour;
void main() {
    gl_FragColor = vertexColour;
}
)";

class Gles2Device final : public DrawingDevice {
public:
    explicit Gles2Device(const Gles2Functions& gl) : gl_(gl) {}
    ~Gles2Device() override;

    bool build(std::string& error);

    void draw(const DrawBatch& batch) override;
    void setViewport(int x, int y, int width, int height) override {
        gl_.Viewport(x, y, width, height);
    }
    void setClearColour(float r, float g, float b, float a) override { gl_.ClearColor(r, g, b, a); }
    void setClearDepth(float depth) override { gl_.ClearDepthf(depth); }
    void clear(unsigned mask) override { gl_.Clear(mask); }
    void setDepthTest(bool on) override {
        on ? gl_.Enable(GL_DEPTH_TEST) : gl_.Disable(GL_DEPTH_TEST);
    }
    void setDepthFunction(unsigned function) override { gl_.DepthFunc(function); }
    void flush() override { gl_.Flush(); }
    void finish() override { gl_.Finish(); }
    unsigned takeError() override { return gl_.GetError(); }

private:
    GLuint compileShader(GLenum type, const char* source, std::string& error);

    Gles2Functions gl_;
    GLuint program_ = 0;
    GLuint buffer_ = 0;
};

Gles2Device::~Gles2Device() {
    // A program still in use is only marked for deletion, and attributes left
    // enabled would read from a buffer that is gone: the GLES2 context is
    // left as the layer found it.
    gl_.DisableVertexAttribArray(positionAttribute);
    gl_.DisableVertexAttribArray(colourAttribute);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl_.UseProgram(0);
    // Zero when build failed before making the object, so nothing is deleted then.
    if (buffer_ != 0) gl_.DeleteBuffers(1, &buffer_);
    if (program_ != 0) gl_.DeleteProgram(program_);
}

GLuint Gles2Device::compileShader(GLenum type, const char* source, std::string& error) {
    const GLuint shader = gl_.CreateShader(type);
    if (shader == 0) {
        error = "cannot make a shader";
        return 0;
    }
    gl_.ShaderSource(shader, 1, &source, nullptr);
    gl_.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // Zero-filled so the message reads empty if the log is; a longer log is cut to fit the 512
        // bytes.
        char log[512] = "";
        gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the layer's shader does not compile: ") + log;
        gl_.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool Gles2Device::build(std::string& error) {
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexShaderSource, error);
    if (vertexShader == 0) return false;
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentShaderSource, error);
    if (fragmentShader == 0) {
        gl_.DeleteShader(vertexShader);
        return false;
    }
    // If no program can be made, linking is skipped and linked stays GL_FALSE, so the failure is
    // reported below with an empty log.
    program_ = gl_.CreateProgram();
    if (program_ != 0) {
        gl_.AttachShader(program_, vertexShader);
        gl_.AttachShader(program_, fragmentShader);
        gl_.BindAttribLocation(program_, positionAttribute, "clipPosition");
        gl_.BindAttribLocation(program_, colourAttribute, "colour");
        gl_.LinkProgram(program_);
    }
    // The program keeps what it needs: the shaders go when it goes.
    gl_.DeleteShader(vertexShader);
    gl_.DeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    if (program_ != 0) gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[512] = "";
        if (program_ != 0) gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("the layer's shader program does not link: ") + log;
        return false;
    }
    gl_.GenBuffers(1, &buffer_);
    if (buffer_ == 0) {
        error = "cannot make a vertex buffer";
        return false;
    }
    // The state passed through starts as GL's does, as the layer's own
    // does, even on a GLES2 context that another layer context has used.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.ClearColor(0, 0, 0, 0);
    gl_.ClearDepthf(1);
    return true;
}

void Gles2Device::draw(const DrawBatch& batch) {
    const auto& vertices = batch.vertices();
    // An empty batch returns before binding anything.
    if (vertices.empty()) return;
    gl_.UseProgram(program_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The whole batch is uploaded again each time, replacing the buffer's earlier contents;
    // GL_STREAM_DRAW matches data written once and drawn once.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    // Both attributes read four floats from the same interleaved vertices: the stride is one
    // BatchVertex and each offset is that member's place within it.
    gl_.VertexAttribPointer(positionAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                            reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
    gl_.VertexAttribPointer(colourAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                            reinterpret_cast<const void*>(offsetof(BatchVertex, colour)));
    gl_.EnableVertexAttribArray(positionAttribute);
    gl_.EnableVertexAttribArray(colourAttribute);
    for (const DrawRun& run : batch.runs()) {
        // Each run draws count vertices starting at index first of the batch; any kind other than
        // triangles is drawn as lines.
        gl_.DrawArrays(run.kind == PrimitiveKind::triangles ? GL_TRIANGLES : GL_LINES, run.first,
                       run.count);
    }
}

}  // namespace

std::unique_ptr<DrawingDevice> makeGles2Device(GlesProcAddress lookup, std::string& error) {
    Gles2Functions functions;
    if (!loadGles2Functions(lookup, functions, error)) return nullptr;
    auto device = std::make_unique<Gles2Device>(functions);
    // Returning null destroys the device, and its destructor deletes whatever program or buffer
    // build had already made.
    if (!device->build(error)) return nullptr;
    return device;
}
