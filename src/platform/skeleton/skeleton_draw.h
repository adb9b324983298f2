// Geometry of a posed skeleton: world vertices of attachments and submission of every visible
// slot to a DrawList, in draw order.
#pragma once

#include <vector>

#include "platform/render/draw.h"
#include "platform/skeleton/skeleton.h"

namespace zs {

/// Skeleton-space positions (x,y pairs) of a region's four corners (BL, TL, TR, BR), or of a
/// mesh's / bounding box's vertices. Empty for points.
void ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, const Attachment& a, std::vector<float>& out);

/// Even-odd test of a skeleton-space point against a bounding-box attachment on a slot.
bool ContainsPoint(const Skeleton& skeleton, const Slot& slot, const Attachment& box, Vec2 p);

struct SkeletonDrawParams {
  DrawKey key;
  MaterialPtr material;  ///< null: Sprites/Default
  Affine toWorld;        ///< skeleton space -> draw space
  Color tint = Color::White();
};

/// Adds one mesh per visible slot (attachment present, tint alpha above 0). Page textures load
/// on first use. Answers the number of submissions.
int SubmitSkeleton(const Skeleton& skeleton, const SkeletonDrawParams& params, DrawList& list);

}  // namespace zs
