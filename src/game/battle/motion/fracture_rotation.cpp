/*
 * Turns an object's pieces at random and lets those turned too far fall, frame by frame. Rotate
 * adds indices to `fallingPieces`, OnFrame moves the listed pieces toward `destPos` and removes
 * entries that have arrived, and Rollback empties the list. OnFirstFrame must have set the drop
 * targets before anything can fall.
 */
#include "game/battle/motion/fracture_rotation.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/motion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

void FractureRotation::SetUp() {
  pieces.clear();
  for (const auto& child : object().children()) {
    Piece piece;
    piece.transform = Handle<SceneObject>(child);
    piece.origPos = child->transform().position;
    pieces.push_back(piece);
  }
}

void FractureRotation::OnFirstFrame() {
  if (pieces.empty()) SetUp();
  fallingPieces.clear();
  for (Piece& piece : pieces) {
    if (!piece.transform) continue;
    piece.origPos = piece.transform->transform().position;
    piece.destPos = piece.origPos - glm::vec3(0, DROP_DISTANCE, 0);
  }
  // A Rotate comes only while fewer than all the pieces fall and lists each piece once at most, so the list
  // never outgrows twice the pieces: a break allocates nothing.
  fallingPieces.reserve(2 * pieces.size());
  // Until this is set OnFrame does nothing: `destPos` is still zero and would pull a piece to the
  // local origin.
  prepared_ = true;
}

void FractureRotation::Rotate() {
  Random& random = world().random();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SceneObject* piece = pieces[i].transform.get();
    if (!piece) continue;
    const glm::vec3 angles{random.Range(-minMaxVariation, minMaxVariation),
                           random.Range(-minMaxVariation, minMaxVariation),
                           random.Range(-minMaxVariation, minMaxVariation)};
    glm::quat& rotation = piece->transform().rotation;
    rotation = rotation * glm::quat(glm::radians(angles));
    // A quaternion's w is the cosine of half the angle, and q and -q are the same turn, hence the
    // absolute value. A w of 0.9659 gives 2 * 15 = 30 degrees.
    const float w = std::fabs(rotation.w);
    const float turned = w > 0.999999f ? 0.0f : glm::degrees(2.0f * std::acos(std::min(w, 1.0f)));
    if (turned > limitRotation) fallingPieces.push_back(static_cast<int>(i));
  }
}

bool FractureRotation::IsDestroyable() const {
  // With 7 pieces and a share of 0.8 this is ceil(5.6) = 6, so the sixth entry ends it. Entries
  // are counted, repeats included; with no pieces the answer is false.
  const float most = std::ceil(maxFallingPieces * static_cast<float>(pieces.size()));
  return static_cast<float>(fallingPieces.size()) < most;
}

void FractureRotation::Rollback() {
  // Emptying the list stops the fall; entries left in it would drag the restored pieces down
  // again.
  fallingPieces.clear();
  for (Piece& piece : pieces) {
    if (!piece.transform) continue;
    piece.transform->transform().rotation = glm::quat(1, 0, 0, 0);
    piece.transform->transform().position = piece.origPos;
  }
}

void FractureRotation::OnFrame() {
  if (!prepared_) return;
  const float step = fallSpeed * world().clock().delta();
  // Runs backwards so that erasing an entry skips none. A piece listed twice moves twice a frame,
  // at 100 units a second instead of 50.
  for (int i = static_cast<int>(fallingPieces.size()) - 1; i >= 0; --i) {
    Piece& piece = pieces[static_cast<std::size_t>(fallingPieces[static_cast<std::size_t>(i)])];
    SceneObject* moved = piece.transform.get();
    if (!moved) {
      fallingPieces.erase(fallingPieces.begin() + i);
      continue;
    }
    glm::vec3& position = moved->transform().position;
    position = MoveTowards(position, piece.destPos, step);
    const glm::vec3 gap = position - piece.destPos;
    if (glm::dot(gap, gap) < 1e-10f) fallingPieces.erase(fallingPieces.begin() + i);
  }
}

}  // namespace crankels
