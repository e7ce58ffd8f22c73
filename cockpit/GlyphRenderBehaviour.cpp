/*
 * Records a display's drawing calls as commands, lets a background task turn them into mesh data
 * and draws the resulting mesh after a camera has rendered. The recorded calls end in Record,
 * which adds to the batch the task works on, so recording and tessellation must not overlap. When
 * a task is done, OnPostRender uploads its arrays, records the next picture through Render and
 * starts a new task, so the mesh drawn is one recording behind. Until the task finishes, the last
 * uploaded mesh is drawn again.
 */
#include "cockpit/GlyphRenderBehaviour.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace KORV {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using Type = DrawCommand::DrawCommandType;

// Copies only the base and the glyph asset, so a copy builds its own batch and mesh in Create
// instead of sharing them with its source.
GlyphRenderBehaviour::GlyphRenderBehaviour(const GlyphRenderBehaviour& other)
    : engine::Component(other), Glyphs(other.Glyphs) {}

std::shared_ptr<engine::Mesh> GlyphRenderBehaviour::NewDisplayMesh() {
    auto mesh = std::make_shared<engine::Mesh>("Glyph mesh");
    mesh->MarkDynamic();
    return mesh;
}

void GlyphRenderBehaviour::Awake() { Create(); }

bool GlyphRenderBehaviour::Create() {
    // The batch doubles as the mark of success: it is set before Bake runs, so Bake runs at most
    // once per component.
    if (mBatch) return true;
    if (!Glyphs || !Glyphs->GlyphMaterial) return false;
    try {
        mBatch = std::make_shared<GlyphBatch>(Glyphs->GlyphBounds(), Glyphs->CharMapPages());
    } catch (const std::exception& e) {
        // mBatch stays null after a failure, so the next OnPostRender tries again; the flag keeps
        // the log to one line.
        if (!mAtlasErrorLogged) engine::Log::Error(name() + ": " + e.what());
        mAtlasErrorLogged = true;
        return false;
    }
    mGlyphMaterial = Glyphs->GlyphMaterial;
    mCamera = object().GetComponentInParent<engine::Camera>(true);
    mMesh = NewDisplayMesh();
    // The destructor clears the flag even when Bake throws, which keeps GetBakedMesh limited to
    // this scope.
    struct BakingScope {
        bool& flag;
        explicit BakingScope(bool& f) : flag(f) { flag = true; }
        ~BakingScope() { flag = false; }
    } baking(mBaking);
    Bake();
    return true;
}

void GlyphRenderBehaviour::OnPostRender(engine::Camera* camera) {
    (void)camera;
    // Glyphs or its material may have been missing at Awake, so creation is tried again here.
    if (!Create()) return;
    if (mTessellationTask.IsCompleted()) {
        if (mTessellationTask.IsFaulted()) {
            try {
                // Wait serves only to rethrow the task's exception for the log; a failed run does
                // not stop the cycle below.
                mTessellationTask.Wait();
            } catch (...) {
                LogTessellationFailure(std::current_exception());
            }
        }
        // The order matters: the finished arrays are uploaded before the batch is reset, Render
        // records into the reset batch, and the task starts only once recording is over.
        UploadMesh();
        mBatch->ResetBatch();
        Render();
        // The lambda holds its own shared_ptr, which keeps the batch alive even if this component
        // is destroyed while the task runs.
        mTessellationTask = engine::Task<void>::Run([batch = mBatch] { batch->TessellateAll(); });
    }
    mGlyphMaterial->SetPass(0);
    PreRender();
    // PreRender may bind another material, so the glyph pass is bound again for the mesh, and once
    // more for PostRender.
    mGlyphMaterial->SetPass(0);
    DrawMesh(*mMesh);
    mGlyphMaterial->SetPass(0);
    PostRender();
}

// Serves both the background task and baking; the first failure silences later ones. Rethrowing
// gives access to the message, and anything not derived from std::exception is logged as "unknown
// error".
void GlyphRenderBehaviour::LogTessellationFailure(std::exception_ptr error) {
    if (mFailureLogged) return;
    mFailureLogged = true;
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    engine::Log::Error("Glyph tessellation failed on " + name() + ": " + what);
}

// Reads the batch's arrays, so it must not run during a task; both callers reach it with none
// running.
void GlyphRenderBehaviour::UploadMesh() {
    engine::Mesh& mesh = *mMesh;
    mesh.Clear();
    mesh.SetVertices(mBatch->vertices);
    mesh.SetUVs(0, mBatch->uv);
    mesh.SetColors(mBatch->colors);
    mesh.SetTriangles(mBatch->indices, 0, false);
    mesh.UploadMeshData(false);
}

// Tessellates what Bake has recorded so far on the calling thread and hands over the filled mesh.
// The display then gets a fresh one, so later uploads leave the baked mesh alone, and the batch is
// reset so that one Bake can produce several meshes.
std::shared_ptr<engine::Mesh> GlyphRenderBehaviour::GetBakedMesh() {
    if (!mBaking) throw std::logic_error("Mesh baking is only allowed from within the Bake() callback");
    try {
        mBatch->TessellateAll();
    } catch (...) {
        LogTessellationFailure(std::current_exception());
    }
    UploadMesh();
    mBatch->ResetBatch();
    std::shared_ptr<engine::Mesh> baked = std::move(mMesh);
    mMesh = NewDisplayMesh();
    return baked;
}

// Draws only for the camera now rendering: it must be the parent camera found in Create or,
// without one, a camera that sees the object's layer.
void GlyphRenderBehaviour::DrawMesh(const engine::Mesh& _mesh, const engine::Matrix4x4& matrix) {
    engine::Camera* current = engine::Camera::current();
    if (!current) return;
    if (mCamera.IsSet()) {
        if (mCamera.get() != current) return;
    } else if (!current->SeesLayer(object().layer())) {
        return;
    }
    // The given matrix applies first, in the object's local space, then the object's own
    // placement.
    engine::Graphics::DrawMeshNow(_mesh, transform().localToWorldMatrix() * matrix);
}

// Before Create succeeds a command is dropped silently. While the task runs it is dropped with a
// single log line, because adding it would change the batch under the task. Recording calls
// therefore belong in Render or Bake.
void GlyphRenderBehaviour::Record(DrawCommand&& command) {
    if (!mBatch) return;
    if (!mTessellationTask.IsCompleted()) {
        if (!mBusyRecordLogged)
            engine::Log::Error(name() + ": drawing while the glyph tessellation runs; the command is dropped");
        mBusyRecordLogged = true;
        return;
    }
    mBatch->AddCommand(std::move(command));
}

namespace {
DrawCommand Make(Type type) {
    DrawCommand c;
    c.type = type;
    return c;
}
// Clips, lines and gradients store two positions; rectangles and glyph boxes store a corner and a
// size. For a rect from (10, 20) to (30, 60), SetClip puts (30, 60) in point1, while FillRect puts
// (20, 40) there.
DrawCommand Points(Type type, Vector2 p0, Vector2 p1) {
    DrawCommand c = Make(type);
    c.point0 = p0;
    c.point1 = p1;
    return c;
}
DrawCommand Glyph(Type type, char16_t ch, Vector2 p0, Vector2 p1, float width) {
    DrawCommand c = Points(type, p0, p1);
    c.code = static_cast<int32_t>(ch);
    c.width = width;
    return c;
}
Vector2 SizeOf(const Rect& r) { return {r.xMax() - r.xMin(), r.yMax() - r.yMin()}; }
}  // namespace

void GlyphRenderBehaviour::SetClip(const Rect& _rect) { Record(Points(Type::SET_CLIP, _rect.min(), _rect.max())); }
void GlyphRenderBehaviour::SetClip(Vector2 _clipMin, Vector2 _clipMax) {
    Record(Points(Type::SET_CLIP, _clipMin, _clipMax));
}
void GlyphRenderBehaviour::SetClip(float _xMin, float _yMin, float _xMax, float _yMax) {
    SetClip(Vector2{_xMin, _yMin}, Vector2{_xMax, _yMax});
}
void GlyphRenderBehaviour::ClearClip() { Record(Make(Type::CLEAR_CLIP)); }

void GlyphRenderBehaviour::SetCharPage(int page) {
    DrawCommand c = Make(Type::SET_CHAR_PAGE);
    c.code = page;
    Record(std::move(c));
}

// Matrix calls are only recorded; nothing is multiplied or checked here, so an unmatched PopMatrix
// goes unnoticed at the call.
void GlyphRenderBehaviour::SetMatrix(const float2x3& _matrix) {
    DrawCommand c = Make(Type::SET_MATRIX);
    c.matrix = _matrix;
    Record(std::move(c));
}
void GlyphRenderBehaviour::PushMatrix(const float2x3& _matrix) {
    DrawCommand c = Make(Type::PUSH_MATRIX);
    c.matrix = _matrix;
    Record(std::move(c));
}
void GlyphRenderBehaviour::PopMatrix() { Record(Make(Type::POP_MATRIX)); }
void GlyphRenderBehaviour::ClearMatrixStack() { Record(Make(Type::CLEAR_MATRIX_STACK)); }

void GlyphRenderBehaviour::SetLineWidth(float _lineWidth) {
    DrawCommand c = Make(Type::SET_LINE_WIDTH);
    c.width = _lineWidth;
    Record(std::move(c));
}
void GlyphRenderBehaviour::SetCharScale(float _glyphScale) {
    DrawCommand c = Make(Type::SET_CHAR_SCALE);
    // The scale travels in the width field, and the command type tells which is meant.
    c.width = _glyphScale;
    Record(std::move(c));
}

void GlyphRenderBehaviour::SetColor(Color _color) {
    DrawCommand c = Make(Type::SET_COLOR);
    c.color0 = _color;
    Record(std::move(c));
}
void GlyphRenderBehaviour::SetGradient(Vector2 _pos0, Color _color0, Vector2 _pos1, Color _color1) {
    DrawCommand c = Points(Type::SET_GRADIENT, _pos0, _pos1);
    c.color0 = _color0;
    c.color1 = _color1;
    Record(std::move(c));
}

void GlyphRenderBehaviour::DrawChar(char16_t _c, float _scale) { DrawChar(_c, float2x3::Identity, _scale); }
void GlyphRenderBehaviour::DrawChar(char16_t _c, const float2x3& _matrix, float _scale) {
    DrawCommand c = Make(Type::DRAW_CHAR);
    c.code = static_cast<int32_t>(_c);
    c.matrix = _matrix;
    c.width = _scale;
    Record(std::move(c));
}

void GlyphRenderBehaviour::DrawString(std::string_view _s, HorizontalAlignment _align, float _scale) {
    DrawString(_s, float2x3::Identity, _align, _scale);
}
void GlyphRenderBehaviour::DrawString(std::string_view _s, const float2x3& _matrix, HorizontalAlignment _align,
                                      float _scale) {
    DrawCommand c = Make(Type::DRAW_STRING);
    // The text is copied because the caller's characters may be gone when the task reads the
    // command.
    c.text = std::string(_s);
    c.matrix = _matrix;
    c.width = _scale;
    c.align = _align;
    Record(std::move(c));
}

void GlyphRenderBehaviour::DrawLine(Vector2 _start, Vector2 _end, float _lineWidth) {
    DrawCommand c = Points(Type::DRAW_LINE, _start, _end);
    c.width = _lineWidth;
    Record(std::move(c));
}
void GlyphRenderBehaviour::DrawLine(float _startX, float _startY, float _endX, float _endY, float _lineWidth) {
    DrawLine(Vector2{_startX, _startY}, Vector2{_endX, _endY}, _lineWidth);
}

void GlyphRenderBehaviour::FillRect(float _minX, float _minY, float _width, float _height) {
    FillRect(Vector2{_minX, _minY}, Vector2{_width, _height});
}
void GlyphRenderBehaviour::FillRect(Vector2 _min, Vector2 _size) { Record(Points(Type::FILL_RECT, _min, _size)); }
void GlyphRenderBehaviour::FillRect(const Rect& _rect) { FillRect(_rect.min(), SizeOf(_rect)); }

void GlyphRenderBehaviour::DrawImage(char16_t _c, float _minX, float _minY, float _width, float _height) {
    DrawImage(_c, Vector2{_minX, _minY}, Vector2{_width, _height});
}
void GlyphRenderBehaviour::DrawImage(char16_t _c, Vector2 _min, Vector2 _size) {
    Record(Glyph(Type::DRAW_IMAGE, _c, _min, _size, 0.0f));
}
void GlyphRenderBehaviour::DrawImage(char16_t _c, const Rect& _rect) { DrawImage(_c, _rect.min(), SizeOf(_rect)); }

void GlyphRenderBehaviour::FillRoundRect(char16_t _c, float _minX, float _minY, float _width, float _height,
                                         float _borderWidth) {
    FillRoundRect(_c, Vector2{_minX, _minY}, Vector2{_width, _height}, _borderWidth);
}
void GlyphRenderBehaviour::FillRoundRect(char16_t _c, Vector2 _min, Vector2 _size, float _borderWidth) {
    Record(Glyph(Type::FILL_ROUNDRECT, _c, _min, _size, _borderWidth));
}
void GlyphRenderBehaviour::FillRoundRect(char16_t _c, const Rect& _rect, float _borderWidth) {
    FillRoundRect(_c, _rect.min(), SizeOf(_rect), _borderWidth);
}

void GlyphRenderBehaviour::DrawRoundRect(char16_t _c, float _minX, float _minY, float _width, float _height,
                                         float _borderWidth) {
    DrawRoundRect(_c, Vector2{_minX, _minY}, Vector2{_width, _height}, _borderWidth);
}
// Stores the same box and border width as FillRoundRect; only the command type differs.
void GlyphRenderBehaviour::DrawRoundRect(char16_t _c, Vector2 _min, Vector2 _size, float _borderWidth) {
    Record(Glyph(Type::DRAW_ROUNDRECT, _c, _min, _size, _borderWidth));
}
void GlyphRenderBehaviour::DrawRoundRect(char16_t _c, const Rect& _rect, float _borderWidth) {
    DrawRoundRect(_c, _rect.min(), SizeOf(_rect), _borderWidth);
}

}  // namespace KORV
