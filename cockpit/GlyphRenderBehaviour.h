// Base component of every glyph-rendered cockpit screen (the multifunction
// display page, the analog instrument faces).
//
// Each time a camera renders, after it has drawn the scene, the screen checks
// its tessellation task. When the task has completed, the screen uploads the
// task's triangles into its mesh, lets the subclass record the whole page again
// (Render) through the drawing operations below, and starts the tessellation of
// the new page on a worker of the engine's task pool. In every render it then
// draws its last mesh with pass 0 of the glyph material, between the
// subclass's PreRender and PostRender. The main thread never waits for the
// worker: what is shown lags the recording by at least one render, and while
// a tessellation runs the screen records nothing and draws the previous mesh.
//
// Coordinates are the screen's own 2D units (the subclasses use −1 to 1, x
// right, y up), placed in the world by the object's transform.
//
// Static content can be recorded once, when the screen is created: a subclass
// records it in Bake and calls GetBakedMesh, which tessellates at once and
// hands the mesh over; the subclass draws it itself (DrawMesh in PreRender).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cockpit/Float2x3.h"
#include "cockpit/GlyphTessellation.h"
#include "cockpit/GlyphsDefinition.h"
#include "engine/core/Math.h"
#include "engine/core/Tasks.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace KORV {

class GlyphRenderBehaviour : public engine::Component {
public:
    using HorizontalAlignment = GlyphHorizontalAlignment;

    // The atlas; set before the screen is created (or later: the screen then
    // starts at its first camera render after it is set).
    std::shared_ptr<const GlyphsDefinition> Glyphs;

    GlyphRenderBehaviour() = default;
    // A copy takes the atlas only; it gets its own batch, mesh and task when created.
    GlyphRenderBehaviour(const GlyphRenderBehaviour& other);
    ~GlyphRenderBehaviour() override = default;

    void Awake() override;
    // The display frame, once per camera render.
    void OnPostRender(engine::Camera* camera) override;

    // ---- Drawing operations: each records one command, drawn at the next
    // tessellation. Scale 0 means the current char scale; line width 0 or
    // less the current line width. Rectangles are given by the minimum corner
    // and the size, clips by the minimum and maximum corners. A command
    // recorded while the tessellation runs is dropped (with one error). ----
    void SetClip(const engine::Rect& _rect);
    void SetClip(engine::Vector2 _clipMin, engine::Vector2 _clipMax);
    void SetClip(float _xMin, float _yMin, float _xMax, float _yMax);
    void ClearClip();
    void SetCharPage(int page);
    void SetMatrix(const float2x3& _matrix);
    // The new current matrix is current × _matrix (_matrix applies first).
    void PushMatrix(const float2x3& _matrix);
    void PopMatrix();
    void ClearMatrixStack();
    void SetLineWidth(float _lineWidth);
    void SetCharScale(float _glyphScale);
    // Ends a gradient.
    void SetColor(engine::Color _color);
    // Vertex colours from a linear gradient through _pos0 (_color0) and _pos1
    // (_color1), extrapolated beyond them. Nothing is drawn under a gradient
    // whose two points coincide.
    void SetGradient(engine::Vector2 _pos0, engine::Color _color0, engine::Vector2 _pos1, engine::Color _color1);
    // The glyph centred on the matrix's origin.
    void DrawChar(char16_t _c, float _scale = 0.0f);
    void DrawChar(char16_t _c, const float2x3& _matrix, float _scale = 0.0f);
    // UTF-8 text along the matrix's x axis, each glyph advancing by its full
    // width: LEFT starts at the origin, CENTER is centred on it, RIGHT ends there.
    void DrawString(std::string_view _s, HorizontalAlignment _align, float _scale = 0.0f);
    void DrawString(std::string_view _s, const float2x3& _matrix, HorizontalAlignment _align, float _scale = 0.0f);
    // A quad 2·width thick centred on the segment; coincident points draw nothing.
    void DrawLine(engine::Vector2 _start, engine::Vector2 _end, float _lineWidth = 0.0f);
    void DrawLine(float _startX, float _startY, float _endX, float _endY, float _lineWidth = 0.0f);
    void FillRect(float _minX, float _minY, float _width, float _height);
    void FillRect(engine::Vector2 _min, engine::Vector2 _size);
    void FillRect(const engine::Rect& _rect);
    // The whole glyph of _c stretched over the rectangle.
    void DrawImage(char16_t _c, float _minX, float _minY, float _width, float _height);
    void DrawImage(char16_t _c, engine::Vector2 _min, engine::Vector2 _size);
    void DrawImage(char16_t _c, const engine::Rect& _rect);
    // Nine-patch of the glyph of _c: corners _borderWidth square copy the
    // glyph's quarters, edges stretch its middle row or column; the filled form
    // also covers the centre.
    void FillRoundRect(char16_t _c, float _minX, float _minY, float _width, float _height, float _borderWidth);
    void FillRoundRect(char16_t _c, engine::Vector2 _min, engine::Vector2 _size, float _borderWidth);
    void FillRoundRect(char16_t _c, const engine::Rect& _rect, float _borderWidth);
    void DrawRoundRect(char16_t _c, float _minX, float _minY, float _width, float _height, float _borderWidth);
    void DrawRoundRect(char16_t _c, engine::Vector2 _min, engine::Vector2 _size, float _borderWidth);
    void DrawRoundRect(char16_t _c, const engine::Rect& _rect, float _borderWidth);

protected:
    // ---- Overridden by the screens ----
    // Before the glyph mesh is drawn, in every render.
    virtual void PreRender() {}
    // Records the dynamic page (when the previous tessellation has completed).
    virtual void Render() = 0;
    // After the glyph mesh is drawn, in every render.
    virtual void PostRender() {}
    // Once, when the screen is created.
    virtual void Bake() {}

    // Only from Bake (else std::logic_error "Mesh baking is only allowed from
    // within the Bake() callback"): tessellates what was recorded so far at
    // once and returns it as a mesh the caller owns. The batch is empty again
    // afterwards. A failing command ends the baked page there (logged).
    std::shared_ptr<engine::Mesh> GetBakedMesh();
    // Draws a mesh now with the active material pass and the object's
    // local-to-world matrix × matrix, when the camera now rendering is the
    // screen's camera (the first on its object or above it), or, for a screen
    // without one, when that camera sees the object's layer.
    void DrawMesh(const engine::Mesh& _mesh, const engine::Matrix4x4& matrix);
    void DrawMesh(const engine::Mesh& _mesh) { DrawMesh(_mesh, engine::Matrix4x4::identity()); }

    // Glyphs->GlyphMaterial, taken when the screen is created.
    std::shared_ptr<engine::Material> mGlyphMaterial;
    // The running (or last) tessellation; a completed task before the first.
    engine::Task<void> mTessellationTask = engine::Task<void>::Completed();
    // The mesh drawn in every render.
    std::shared_ptr<engine::Mesh> mMesh;
    // True only while Bake runs.
    bool mBaking = false;
    // The first camera on the object or its parents (unset when there is none).
    engine::Handle<engine::Camera> mCamera;

private:
    // Builds the batch, finds the camera, makes the mesh and runs Bake; false
    // while the atlas (or its material) is missing or unusable.
    bool Create();
    void Record(DrawCommand&& command);
    void UploadMesh();
    void LogTessellationFailure(std::exception_ptr error);
    static std::shared_ptr<engine::Mesh> NewDisplayMesh();

    // Shared with the running task, so the worker never outlives its batch.
    std::shared_ptr<GlyphBatch> mBatch;
    bool mFailureLogged = false;
    bool mAtlasErrorLogged = false;
    bool mBusyRecordLogged = false;
};

}  // namespace KORV
