// Drawing of the inspector. Input comes through the SDL platform part that ships with Debian's
// libimgui-dev; the draw lists go through our own small GL ES 3 renderer below, because the
// packaged GL renderer loads desktop GL while our context is OpenGL ES.
#include "platform/backend/sdl/inspector_view.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/content/value.h"
#include "platform/core/world.h"
#include "platform/render/draw.h"
#include "platform/render/gl/gl_device.h"

namespace zs {

namespace {
using Clock = std::chrono::steady_clock;
float Ms(Clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }

// The attribute names must match the glBindAttribLocation calls in Gl::Init, and the uniform names
// the lookups there.
const char* kVertex = R"(#version 300 es
uniform mat4 uProj;
in vec2 aPos;
in vec2 aUV;
in vec4 aCol;
out vec2 vUV;
out vec4 vCol;
void main() {
  vUV = aUV;
  vCol = aCol;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
})";
// Texture times vertex colour: the font atlas supplies the glyph's coverage, the vertex its tint.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUV;
in vec4 vCol;
out vec4 outColor;
void main() { outColor = vCol * texture(uTex, vUV); })";

}  // namespace

// Our renderer of ImGui's draw lists: one program, one vertex array, the font texture.
struct InspectorView::Gl {
  // Zero means "not made". Destroy relies on this to clean up after an Init that stopped halfway.
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, font = 0;
  GLint proj = -1, tex = -1;

  // Needs the GL context current and an ImGui context with its fonts, because it uploads the font
  // atlas. On failure, objects already made stay in the fields, and the caller must call Destroy.
  bool Init(std::string* error) {
    GLuint vs = GlCompileShader(GL_VERTEX_SHADER, kVertex, error);
    // The fragment shader is compiled only after the vertex shader succeeded, so testing fs alone
    // covers both failures.
    GLuint fs = vs ? GlCompileShader(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    if (!fs) {
      if (vs) glDeleteShader(vs);
      *error = "inspector " + *error;
      return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so they are fixed before glLinkProgram.
    // Numbers 0 to 2 are the ones the vertex array below is set up with.
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUV");
    glBindAttribLocation(program, 2, "aCol");
    glLinkProgram(program);
    // GL only marks an attached shader for deletion; it goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      *error = "inspector shader does not link";
      return false;
    }
    proj = glGetUniformLocation(program, "uProj");
    tex = glGetUniformLocation(program, "uTex");

    GLint oldVao = 0, oldBuf = 0, oldTex = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldBuf);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTex);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The element buffer binding is part of the vertex array's state, so it must be made while vao
    // is bound. Render then gets ibo back just by binding vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const GLsizei stride = sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised: each colour byte 0..255 reaches the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &font);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture's GL name travels inside ImGui's texture id; Render casts it back for each draw
    // command.
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font)));

    glBindVertexArray(GLuint(oldVao));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(oldBuf));
    glBindTexture(GL_TEXTURE_2D, GLuint(oldTex));
    return glGetError() == GL_NO_ERROR;
  }

  // Needs the GL context current. The handles are zeroed at the end, so a second call does
  // nothing.
  void Destroy() {
    if (font) glDeleteTextures(1, &font);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
    font = vbo = ibo = vao = program = 0;
  }

  // Draws over whatever the game drew, then puts back every piece of GL state it changed:
  // the game's device keeps its own bindings from frame to frame.
  void Render(ImDrawData* dd) {
    // Display size is in window units, the framebuffer in pixels: 1024 wide at scale 2 gives 2048.
    // An empty framebuffer returns before any GL state is touched.
    const int fbW = int(dd->DisplaySize.x * dd->FramebufferScale.x);
    const int fbH = int(dd->DisplaySize.y * dd->FramebufferScale.y);
    if (fbW <= 0 || fbH <= 0) return;

    GLint oldProgram, oldVao, oldBuf, oldTex, oldActive, oldViewport[4], oldScissor[4];
    GLint oldSrcRgb, oldDstRgb, oldSrcA, oldDstA, oldEqRgb, oldEqA;
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldBuf);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &oldActive);
    // The texture binding belongs to the active unit, so unit 0 is selected before its binding is
    // read. The unit that was active has been saved just above.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTex);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glGetIntegerv(GL_SCISSOR_BOX, oldScissor);
    glGetIntegerv(GL_BLEND_SRC_RGB, &oldSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &oldDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &oldSrcA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &oldDstA);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &oldEqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &oldEqA);
    const GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE), depth = glIsEnabled(GL_DEPTH_TEST),
                    stencil = glIsEnabled(GL_STENCIL_TEST), scissor = glIsEnabled(GL_SCISSOR_TEST);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour uses ordinary alpha blending. The alpha channel has its own factors, so a translucent
    // window over an opaque picture leaves alpha at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbW, fbH);
    glUseProgram(program);
    const float l = dd->DisplayPos.x, r = l + dd->DisplaySize.x, t = dd->DisplayPos.y, b = t + dd->DisplaySize.y;
    // Column-major orthographic projection with y pointing down. For a 1024 x 768 display at the
    // origin, x = 0 gives -1 and x = 1024 gives 1, while y = 0 gives 1 (top) and y = 768 gives -1.
    const float m[16] = {2 / (r - l),       0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                         (t + b) / (b - t), 0, 1};
    glUniformMatrix4fv(proj, 1, GL_FALSE, m);
    glUniform1i(tex, 0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);

    const ImVec2 off = dd->DisplayPos, scale = dd->FramebufferScale;
    // ImGui's index width is a build option, so the GL type follows the size of ImDrawIdx.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < dd->CmdListsCount; ++n) {
      const ImDrawList* list = dd->CmdLists[n];
      // Each list replaces the contents of both buffers, so its commands must be drawn before the
      // next list is uploaded.
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                   list->VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                   list->IdxBuffer.Data, GL_STREAM_DRAW);
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback) {
          // ImDrawCallback_ResetRenderState is a marker value and not a real function, so it must
          // not be called. Other callbacks run in place of a draw.
          if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
          continue;
        }
        // Clip rectangles come in display coordinates; taking off the display origin and scaling
        // gives framebuffer pixels.
        const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
        const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
        // An empty rectangle has nothing to show, and glScissor rejects a negative width or
        // height.
        if (x1 <= x0 || y1 <= y0) continue;
        // GL measures the scissor box from the bottom edge, ImGui from the top. With fbH = 768, a
        // clip from y = 100 to 300 starts at 768 - 300 = 468 and is 200 high.
        glScissor(int(x0), int(float(fbH) - y1), int(x1 - x0), int(y1 - y0));
        glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.GetTexID())));
        // GL wants the offset in bytes, while IdxOffset counts indices: with 2-byte indices,
        // offset 30 becomes 60.
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                       reinterpret_cast<void*>(uintptr_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
      }
    }

    glUseProgram(GLuint(oldProgram));
    glBindVertexArray(GLuint(oldVao));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(oldBuf));
    // Must come before the active unit is switched back, since the saved texture belongs to unit
    // 0.
    glBindTexture(GL_TEXTURE_2D, GLuint(oldTex));
    glActiveTexture(GLenum(oldActive));
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    glScissor(oldScissor[0], oldScissor[1], oldScissor[2], oldScissor[3]);
    glBlendEquationSeparate(GLenum(oldEqRgb), GLenum(oldEqA));
    glBlendFuncSeparate(GLenum(oldSrcRgb), GLenum(oldDstRgb), GLenum(oldSrcA), GLenum(oldDstA));
    auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    set(GL_BLEND, blend);
    set(GL_CULL_FACE, cull);
    set(GL_DEPTH_TEST, depth);
    set(GL_STENCIL_TEST, stencil);
    set(GL_SCISSOR_TEST, scissor);
  }
};

// Times the game's draw submission while the inspector is shown.
class InspectorView::TimedDevice : public RenderDevice {
 public:
  // Borrowed, and set by InspectorView::Device before this wrapper is handed out; the calls below
  // don't test it for null.
  RenderDevice* real = nullptr;
  // Adds up over all DrawFrame calls of a frame, until FrameStart or Show sets it back to 0.
  float submitMs = 0;
  void DrawFrame(const DrawList& list, const std::vector<Camera*>& cameras, int w, int h, DrawStats& stats) override {
    const auto t0 = Clock::now();
    real->DrawFrame(list, cameras, w, h, stats);
    submitMs += Ms(Clock::now() - t0);
  }
  bool ReadPixels(int w, int h, std::vector<uint8_t>& out) override { return real->ReadPixels(w, h, out); }
};

InspectorView::InspectorView() : timed_(std::make_unique<TimedDevice>()) {}

// Undoes Init in reverse order, and needs the GL context still current for Gl::Destroy. When
// ready_ is false there is nothing to undo, because a failed Init has already cleaned up.
InspectorView::~InspectorView() {
  if (!ready_) return;
  gl_->Destroy();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// Once it has succeeded, further calls return true and keep the first window. Each failure path
// takes down what was set up before it, so a later call starts afresh.
bool InspectorView::Init(SDL_Window* window, void* glContext, std::string* error) {
  if (ready_) return true;
  window_ = window;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the player's folder
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.94f;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    *error = "the inspector cannot attach to the window";
    ImGui::DestroyContext();
    return false;
  }
  gl_ = std::make_unique<Gl>();
  if (!gl_->Init(error)) {
    // Gl::Init can fail with some of its objects already made.
    gl_->Destroy();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  ready_ = true;
  return true;
}

// Asking to show it without a successful Init leaves it hidden.
void InspectorView::Show(bool on, World& w) {
  shown_ = on && ready_;
  // Hidden, nothing of it runs: the trace stops feeding the tail and the clock is the game's.
  if (shown_) {
    tail_.Attach();
    frameStart_ = Clock::now();  // shown mid-frame, the first sample starts here
    timed_->submitMs = 0;
  } else {
    tail_.Detach();
    clock_.Release(w);
  }
}

// True means that the inspector claims the event. ImGui is fed the event in either case, because
// it needs movement and releases outside its windows as well.
bool InspectorView::HandleEvent(const SDL_Event& e) {
  if (!shown_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  // ImGui works out the capture flags in NewFrame, so they describe the last frame drawn and not
  // this event.
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return io.WantCaptureKeyboard && e.key.keysym.sym != SDLK_F1;  // F1 always reaches the toggle
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

// Opens the measurement that Draw closes. The clock is handled before the timestamp is taken, so
// its work is not counted as frame time.
void InspectorView::FrameStart(World& w) {
  if (!shown_) return;  // hidden, its clock is released and nothing is timed
  clock_.BeforeFrame(w);
  frameStart_ = Clock::now();
  timed_->submitMs = 0;
}

// The answer depends on whether the inspector is shown, so it has to be asked for again after
// Show. A null device is passed through unwrapped, which keeps TimedDevice from forwarding to
// null. The wrapper stays owned by this object.
RenderDevice* InspectorView::Device(RenderDevice* real) {
  if (!shown_ || !real) return real;
  timed_->real = real;
  return timed_.get();
}

// Must come after the game has drawn, both to lie on top and because the time since FrameStart is
// taken as the game's share.
void InspectorView::Draw(World& w) {
  if (!shown_) return;
  // Read before any ImGui work, so that building the inspector does not count as game logic.
  const float frameMs = Ms(Clock::now() - frameStart_);
  // The platform part supplies display size, time step and mouse state, which ImGui::NewFrame then
  // reads.
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  BuildWindow(w);
  ImGui::Render();
  gl_->Render(ImGui::GetDrawData());
  // What the GPU still had to do of the frame (a software renderer does it here).
  const auto t0 = Clock::now();
  // Blocks until the GPU has finished everything submitted, the inspector's own drawing included.
  glFinish();
  // Logic is what remains after submission: 10 ms since FrameStart with 3 ms of submitting gives
  // 7. The lower bound of 0 keeps negative values out of the chart.
  frames_.Push({std::max(0.f, frameMs - timed_->submitMs), timed_->submitMs, Ms(Clock::now() - t0)});
}

void InspectorView::BuildWindow(World& w) {
  // Applies to the window's first appearance only, so it stays where the user drags it.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, 560), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Inspector (F1)")) {
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    return;
  }
  bool paused = clock_.paused();
  if (ImGui::Checkbox("Pause", &paused)) clock_.Pause(paused);
  ImGui::SameLine();
  if (ImGui::Button("Step")) {
    // Pausing first lets Step work from a running game as well.
    clock_.Pause(true);
    clock_.StepOnce();
  }
  ImGui::SameLine();
  float scale = clock_.scale();
  ImGui::SetNextItemWidth(120);
  if (ImGui::SliderFloat("time scale", &scale, 0.1f, 1.f, "%.2f")) clock_.Scale(scale);
  ImGui::Text("%s  frame %llu  t %.2f s", w.activeSceneName().c_str(), static_cast<unsigned long long>(w.frameCount()),
              double(w.time()));
  if (ImGui::BeginTabBar("tabs")) {
    // Only the open tab is built. Unlike Begin and End, EndTabItem belongs inside the branch and
    // is called only when BeginTabItem returned true.
    if (ImGui::BeginTabItem("Scene")) {
      SceneTab(w);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Services")) {
      ServicesTab(w);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Frames")) {
      FramesTab(w);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Trace")) {
      TraceTab();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();
}

namespace {
// Declared ahead because SceneTab uses it before its definition further down.
int Numbers(const std::string& json, float* out, int max);
}  // namespace

// The upper part picks an object, the lower part shows its components. Fields arrive as JSON text,
// and the form of that text decides the widget. Every widget turns its edit back into text, which
// goes through inspector::EditField at one place.
void InspectorView::SceneTab(World& w) {
  const float treeH = ImGui::GetContentRegionAvail().y * 0.45f;
  ImGui::BeginChild("tree", ImVec2(0, treeH), true);
  // One row an object, persistent ones first (tinted); only the rows in view are built.
  const auto tree = inspector::SceneTree(w);
  ImGuiListClipper clipper;
  clipper.Begin(int(tree.size()));
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const auto& node = tree[size_t(i)];
      GameObject* go = node.obj;
      // The address keeps rows with equal names apart, as ImGui otherwise derives the id from the
      // label.
      ImGui::PushID(go);
      const bool dim = !go->activeInHierarchy();
      // Grey for inactive wins over the tint for persistent. The pop below must test the same
      // condition, or the style stack gets out of balance.
      if (dim || node.persistent)
        ImGui::PushStyleColor(ImGuiCol_Text, dim ? ImVec4(0.55f, 0.55f, 0.55f, 1) : ImVec4(0.6f, 0.8f, 1, 1));
      const std::string label = std::string(size_t(node.depth) * 2, ' ') + go->name();
      if (ImGui::Selectable(label.c_str(), selected_.get() == go)) {
        selected_ = go;
        // The message was about a field of the object selected before.
        refusal_.clear();
      }
      if (dim || node.persistent) ImGui::PopStyleColor();
      ImGui::PopID();
    }
  ImGui::EndChild();

  // Read after the tree, so a click in this frame already counts. It is null while nothing is
  // selected.
  GameObject* sel = selected_.get();
  if (!sel) {
    ImGui::TextDisabled("Select an object to see its fields.");
    return;
  }
  ImGui::TextUnformatted(sel->Path().c_str());
  if (!refusal_.empty()) ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "refused: %s", refusal_.c_str());
  ImGui::BeginChild("fields", ImVec2(0, 0), true);
  for (const auto& comp : inspector::Components(*sel)) {
    // An entry without a component pointer takes the object's own address as its id, which keeps
    // equal field names in different entries apart.
    ImGui::PushID(comp.comp ? static_cast<const void*>(comp.comp) : static_cast<const void*>(sel));
    if (ImGui::CollapsingHeader(comp.type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const auto& f : comp.fields) {
        ImGui::PushID(f.name.c_str());
        std::string edit;
        // Kept apart from the text, since an empty string can also be a committed edit.
        bool commit = false;
        if (f.value == "true" || f.value == "false") {
          bool on = f.value == "true";
          if (ImGui::Checkbox(f.name.c_str(), &on)) {
            edit = on ? "true" : "false";
            commit = true;
          }
        } else if (float v[3]; !f.reference && Numbers(f.value, v, 3) >= 2) {
          // Vectors: one box a component, sent on Enter as the content array.
          const int n = Numbers(f.value, v, 3);
          // A negative width stops 160 pixels short of the right edge, leaving room for the label.
          ImGui::SetNextItemWidth(-160);
          const auto flags = ImGuiInputTextFlags_EnterReturnsTrue;
          if (n == 2 ? ImGui::InputFloat2(f.name.c_str(), v, "%.3f", flags)
                     : ImGui::InputFloat3(f.name.c_str(), v, "%.3f", flags)) {
            // Rebuilds the array text from the boxes: 1.5 and 2 become [1.500000,2.000000].
            edit = "[" + std::to_string(v[0]) + "," + std::to_string(v[1]) +
                   (n == 3 ? "," + std::to_string(v[2]) : "") + "]";
            commit = true;
          }
        } else {
          // Colours ([r,g,b,a]) get a swatch beside their text.
          if (float c[4]; Numbers(f.value, c, 4) == 4) {
            ImGui::ColorButton("##swatch", ImVec4(c[0], c[1], c[2], c[3]), ImGuiColorEditFlags_AlphaPreviewHalf);
            ImGui::SameLine();
          }
          // Holds the field's JSON text; ImGui keeps its own copy while the box is being edited.
          char buf[512];
          std::snprintf(buf, sizeof buf, "%s", f.value.c_str());
          ImGui::SetNextItemWidth(-160);
          // True only on Enter. Leaving the box any other way sends nothing, and the text is
          // filled from the field again.
          if (ImGui::InputText(f.name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) {
            edit = buf;
            commit = true;
          }
        }
        if (commit) {
          // A refused edit leaves its reason in refusal_, which is drawn above the fields from the
          // next frame on. An accepted one clears the old message.
          auto r = inspector::EditField(w, *sel, comp.comp, f.name, edit);
          refusal_ = r.ok ? std::string() : f.name + ": " + r.why;
        }
        ImGui::PopID();
      }
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
}

namespace {
// The numbers of a JSON array of exactly 2..`max` numbers, into `out`; 0 when it is not one.
int Numbers(const std::string& json, float* out, int max) {
  // Most field texts are not arrays, and this test spares them the parser.
  if (json.empty() || json[0] != '[') return 0;
  auto v = ParseJson(json);
  // The limit tells vectors from colours: [1,0,0,1] gives 0 with max 3 and 4 with max 4.
  if (!v || !v->isArray() || v->size() < 2 || int(v->size()) > max) return 0;
  for (size_t i = 0; i < v->size(); ++i) {
    // Numbers before the bad element are already in `out`, so callers must go by the returned
    // count.
    if (!(*v)[i].isNumber()) return 0;
    out[i] = float((*v)[i].asNumber());
  }
  return int(v->size());
}

// After true the caller must call EndTable, after false it must not. The callers put this behind
// the header test with &&, so a closed header starts no table.
bool Table(const char* id, int columns, std::initializer_list<const char*> heads) {
  if (!ImGui::BeginTable(id, columns, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_Resizable))
    return false;
  for (const char* h : heads) ImGui::TableSetupColumn(h);
  ImGui::TableHeadersRow();
  return true;
}
// TableNextColumn starts a new row after the last column, so rows need no call of their own. Each
// row must therefore fill exactly as many cells as the table has columns. Unformatted output keeps
// a % in the text from being read as a format.
void Cell(const std::string& s) {
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(s.c_str());
}
// `fmt` must take exactly one double; results are cut at 31 characters.
std::string F(float v, const char* fmt = "%.2f") {
  char b[32];
  std::snprintf(b, sizeof b, fmt, double(v));
  return b;
}
}  // namespace

// The first four lists are fetched even while their headers are closed, because the headers show
// the counts.
void InspectorView::ServicesTab(World& w) {
  ImGui::BeginChild("services");
  auto tweens = inspector::Tweens(w);
  if (ImGui::CollapsingHeader(("Tweens (" + std::to_string(tweens.size()) + ")").c_str(),
                              ImGuiTreeNodeFlags_DefaultOpen) &&
      Table("tw", 4, {"target", "property", "progress", "ease"})) {
    for (auto& t : tweens) {
      Cell(t.target);
      Cell(t.property);
      // Progress is a fraction: 0.42 is shown as 42%.
      Cell(F(t.progress * 100, "%.0f%%") + (t.playing ? "" : " (paused)"));
      Cell(t.ease);
    }
    ImGui::EndTable();
  }
  auto routines = inspector::Routines(w);
  if (ImGui::CollapsingHeader(("Routines (" + std::to_string(routines.size()) + ")").c_str()) &&
      Table("rt", 3, {"owner", "tag", "waits for"})) {
    for (auto& r : routines) {
      Cell(r.owner);
      Cell(r.tag);
      Cell(r.waitsFor);
    }
    ImGui::EndTable();
  }
  auto sounds = inspector::Sounds(w);
  if (ImGui::CollapsingHeader(("Sounds (" + std::to_string(sounds.size()) + ")").c_str()) &&
      Table("snd", 4, {"clip", "source", "volume", "loop"})) {
    for (auto& s : sounds) {
      Cell(s.clip);
      Cell(s.source);
      Cell(F(s.volume));
      Cell(s.loop ? "yes" : "no");
    }
    ImGui::EndTable();
  }
  auto tracks = inspector::Tracks(w);
  if (ImGui::CollapsingHeader(("Skeleton tracks (" + std::to_string(tracks.size()) + ")").c_str()) &&
      Table("trk", 4, {"object", "animation", "time", "queue"})) {
    for (auto& t : tracks) {
      Cell(t.object + " #" + std::to_string(t.track));
      Cell(t.animation + (t.loop ? " (loop)" : ""));
      Cell(F(t.time));
      std::string q;
      for (auto& n : t.queue) q += (q.empty() ? "" : ", ") + n;
      Cell(q);
    }
    ImGui::EndTable();
  }
  for (const auto& section : inspector::Sections()) {
    // All these sections use the table id "rows", and the pushed title keeps them apart.
    ImGui::PushID(section.title.c_str());
    if (ImGui::CollapsingHeader(section.title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && Table("rows", 2, {"", ""})) {
      // The rows are asked for only while the section is open.
      for (auto& [k, v] : section.rows()) {
        Cell(k);
        Cell(v);
      }
      ImGui::EndTable();
    }
    ImGui::PopID();
  }
  if (ImGui::CollapsingHeader("Store") && Table("store", 2, {"key", "value"})) {
    for (auto& [k, v] : inspector::StoreEntries()) {
      Cell(k);
      Cell(v);
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();
}

// Splits each frame's time into logic, submission and GPU wait, as text for the newest sample and
// as a bar for each one kept.
void InspectorView::FramesTab(World& w) {
  const auto samples = frames_.Samples();
  // Starting at 16.7 keeps the budget line inside the chart when all frames are fast, and rules
  // out a division by zero below.
  float worst = 16.7f, sum = 0;
  for (auto& s : samples) {
    worst = std::max(worst, s.logicMs + s.submitMs + s.gpuMs);
    sum += s.logicMs + s.submitMs + s.gpuMs;
  }
  const inspector::FrameSample last = samples.empty() ? inspector::FrameSample{} : samples.back();
  ImGui::Text("last %.2f ms (logic %.2f, submit %.2f, GPU wait %.2f)  mean %.2f ms",
              double(last.logicMs + last.submitMs + last.gpuMs), double(last.logicMs), double(last.submitMs),
              double(last.gpuMs), samples.empty() ? 0.0 : double(sum / float(samples.size())));
  // Stacked bars, newest on the right; the line marks 16.7 ms.
  const ImVec2 size(ImGui::GetContentRegionAvail().x, 140);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(p, ImVec2(p.x + size.x, p.y + size.y), IM_COL32(20, 20, 24, 255));
  // The width is based on the full history length, so bars don't change size as samples arrive. A
  // partly filled history leaves a gap on the left, which x0 skips.
  const float bw = size.x / float(inspector::FrameHistory::kFrames);
  // Pixels per millisecond: a worst frame of 33.4 ms in 140 pixels gives about 4.2, which puts the
  // 16.7 ms line at half height.
  const float k = size.y / worst;
  const ImU32 colours[3] = {IM_COL32(90, 170, 250, 255), IM_COL32(250, 180, 60, 255), IM_COL32(230, 80, 90, 255)};
  const float x0 = p.x + size.x - bw * float(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float parts[3] = {samples[i].logicMs, samples[i].submitMs, samples[i].gpuMs};
    float y = p.y + size.y;
    const float x = x0 + bw * float(i);
    for (int j = 0; j < 3; ++j) {
      const float h = parts[j] * k;
      // Screen y grows downwards, so each part is drawn from y up to y - h and the next starts on
      // top of it. Bars are at least one pixel wide to stay visible in a narrow window.
      dl->AddRectFilled(ImVec2(x, y - h), ImVec2(x + std::max(1.f, bw), y), colours[j]);
      y -= h;
    }
  }
  const float budgetY = p.y + size.y - 16.7f * k;
  dl->AddLine(ImVec2(p.x, budgetY), ImVec2(p.x + size.x, budgetY), IM_COL32(255, 255, 255, 140));
  // Draw-list shapes take no part in the layout; this reserves their area so the legend lands
  // below the chart.
  ImGui::Dummy(size);
  ImGui::TextColored(ImVec4(0.35f, 0.67f, 0.98f, 1), "logic");
  ImGui::SameLine();
  ImGui::TextColored(ImVec4(0.98f, 0.7f, 0.24f, 1), "render submit");
  ImGui::SameLine();
  ImGui::TextColored(ImVec4(0.9f, 0.31f, 0.35f, 1), "GPU wait");
  if (auto* rs = w.FindSys<RenderSystem>()) {
    const DrawStats& st = rs->lastStats();
    ImGui::Text("draw calls %d  items %d  cameras %d", st.draws, st.items, st.cameras);
  }
  ImGui::Text("objects %zu  memory %.1f MB", w.ObjectCount(), double(inspector::ResidentBytes()) / (1024.0 * 1024.0));
}

// The text in filter_ outlives the frame and is passed to the tail each time, so typing narrows
// the list at once.
void InspectorView::TraceTab() {
  ImGui::SetNextItemWidth(200);
  ImGui::InputText("kind", filter_, sizeof filter_);
  ImGui::BeginChild("tail", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  const auto lines = tail_.Lines(filter_);
  ImGuiListClipper clipper;
  clipper.Begin(int(lines.size()));
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) ImGui::TextUnformatted(lines[size_t(i)].c_str());
  // Scrolls only when the view is already at the bottom, so someone who scrolled up to read is not
  // pulled away.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);  // follows the newest
  ImGui::EndChild();
}

}  // namespace zs
