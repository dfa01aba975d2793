#pragma once
// GpuMesh: a MeshData in vertex and index buffers with its vertex layout.
// Static meshes upload once; dynamic ones (meshes set from code every frame)
// are re-uploaded with Update.
#include <GLES3/gl3.h>

#include "app/meshes/MeshData.h"

namespace app::desktop {

using meshes::MeshData;
using meshes::MeshVertex;

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& mesh, bool dynamic = false);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Update(const MeshData& mesh);
    void Draw() const;
    GLsizei IndexCount() const { return indexCount_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
    GLenum usage_ = GL_STATIC_DRAW;
};

}  // namespace app::desktop
