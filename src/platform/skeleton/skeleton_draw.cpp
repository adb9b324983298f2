/*
 * Turns a posed skeleton into meshes for a draw list. SubmitSkeleton walks the slots in draw
 * order, takes each attachment's skeleton-space vertices from ComputeWorldVertices, moves them
 * through toWorld and adds uvs and colour. ContainsPoint runs its hit test on the same vertices.
 * Bone transforms are read as they stand, so world transforms must be updated first.
 */
#include "platform/skeleton/skeleton_draw.h"

namespace zs {

void ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, const Attachment& a, std::vector<float>& out) {
  out.clear();
  const Bone& bone = slot.bone();
  if (a.type == AttachmentType::Region) {
    out.resize(8);
    for (int i = 0; i < 4; ++i) {
      Vec2 p = bone.LocalToWorld({a.offsets[i * 2], a.offsets[i * 2 + 1]});
      out[size_t(i) * 2] = p.x;
      out[size_t(i) * 2 + 1] = p.y;
    }
    return;
  }
  if (a.type == AttachmentType::Point) return;
  out.resize(size_t(a.vertexCount) * 2);
  if (!a.weighted()) {
    for (int i = 0; i < a.vertexCount; ++i) {
      Vec2 p = bone.LocalToWorld({a.vertices[size_t(i) * 2], a.vertices[size_t(i) * 2 + 1]});
      out[size_t(i) * 2] = p.x;
      out[size_t(i) * 2 + 1] = p.y;
    }
    return;
  }
  const auto& bones = skeleton.bones();
  // Two cursors, because the arrays advance differently: each vertex takes 1 + n entries of bones
  // and 3 * n of vertices. The entries 2, 4, 7 mean two references, to bones 4 and 7.
  size_t bi = 0, vi = 0;
  for (int i = 0; i < a.vertexCount; ++i) {
    int n = a.bones[bi++];
    float wx = 0, wy = 0;
    for (int j = 0; j < n; ++j) {
      const Bone& b = bones[size_t(a.bones[bi++])];
      float bx = a.vertices[vi], by = a.vertices[vi + 1], w = a.vertices[vi + 2];
      vi += 3;
      Vec2 p = b.LocalToWorld({bx, by});
      // Weights are used as given, without normalising. Positions 10 and 20 weighted 0.75 and 0.25
      // give 12.5.
      wx += p.x * w;
      wy += p.y * w;
    }
    out[size_t(i) * 2] = wx;
    out[size_t(i) * 2 + 1] = wy;
  }
}

bool ContainsPoint(const Skeleton& skeleton, const Slot& slot, const Attachment& box, Vec2 p) {
  if (box.type != AttachmentType::BoundingBox) return false;
  std::vector<float> v;
  ComputeWorldVertices(skeleton, slot, box, v);
  bool inside = false;
  size_t n = v.size() / 2;
  // j trails i and starts at the last vertex, which closes the outline. With no vertices the loop
  // body does not run.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = v[i * 2], yi = v[i * 2 + 1], xj = v[j * 2], yj = v[j * 2 + 1];
    // Counts edges crossed to the right of p. The first test skips horizontal edges, so yj - yi is
    // not zero, and counts a vertex level with p on one side only. For p (1,1), an edge from (4,0)
    // to (4,2) crosses at x = 4 and flips the result.
    if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

int SubmitSkeleton(const Skeleton& skeleton, const SkeletonDrawParams& params, DrawList& list) {
  const SkeletonData& data = skeleton.data();
  if (!data.atlas) return 0;
  // Scratch buffers reused across calls on a thread; the next drawn slot overwrites them.
  static thread_local std::vector<float> pos;
  static thread_local std::vector<DrawVertex> verts;
  // Splits the corners BL, TL, TR, BR along the BL to TR diagonal.
  static const uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
  const Affine& m = params.toWorld;
  int submitted = 0;
  for (int si : skeleton.drawOrder()) {
    const Slot& slot = skeleton.slots()[size_t(si)];
    const Attachment* a = slot.attachment;
    if (!a || !a->region || (a->type != AttachmentType::Region && a->type != AttachmentType::Mesh)) continue;
    Color c = params.tint * skeleton.color * slot.color * a->color;
    // The four alphas multiply, so a zero in one of them hides the slot. Skipping here comes
    // before the texture load, so a hidden slot does not trigger one.
    if (c.a <= 0) continue;
    AtlasPage& page = data.atlas->pages[size_t(a->region->page)];
    // The texture is kept in the atlas page, so other skeletons sharing this data find it loaded.
    if (!page.texture && !page.imagePath.empty()) page.texture = Textures::Load(page.imagePath);
    ComputeWorldVertices(skeleton, slot, *a, pos);
    const float* uv = a->type == AttachmentType::Region ? a->regionUvs : a->uvs.data();
    const size_t n = pos.size() / 2;
    const uint32_t rgba = PackColor(c);
    verts.resize(n);
    for (size_t i = 0; i < n; ++i) {
      Vec3 w = m.Apply(Vec3{pos[i * 2], pos[i * 2 + 1], 0});
      // Atlas v runs down the page; our textures put v = 0 at the bottom.
      verts[i] = DrawVertex{w.x, w.y, w.z, uv[i * 2], 1.f - uv[i * 2 + 1], rgba};
    }
    if (a->type == AttachmentType::Region)
      list.AddMesh(params.key, params.material, page.texture, verts.data(), 4, kQuad, 6);
    else
      list.AddMesh(params.key, params.material, page.texture, verts.data(), n, a->triangles.data(),
                   a->triangles.size());
    ++submitted;
  }
  return submitted;
}

}  // namespace zs
