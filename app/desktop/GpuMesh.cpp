/*
 * Copies a mesh into GL buffers and draws it as indexed triangles. The constructor records the
 * vertex layout in a vertex array and then calls Update, which fills both buffers and sets the
 * index count that Draw relies on. A GL context must be current throughout, destruction included.
 */
#include "app/desktop/GpuMesh.h"

#include <cstddef>

namespace app::desktop {

GpuMesh::GpuMesh(const MeshData& mesh, bool dynamic) : usage_(dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, so Update and Draw reach ibo_ just
    // by binding vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    Update(mesh);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Update(const MeshData& mesh) {
    glBindVertexArray(vao_);
    // Unlike the index buffer, this binding is not vertex array state, so it has to be made again
    // before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), usage_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage_);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
}

void GpuMesh::Draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace app::desktop
