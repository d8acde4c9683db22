// Base: the one component lookup of a node.
#include "core/base.h"

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/rigid_body.h"
#include "engine/pointer_target.h"
#include "engine/text.h"
#include "engine/trail_renderer.h"

namespace vok {

// These are plain pointers taken at the time of the call, so a component added later stays unseen
// until this runs again, as Button::OnStart does after adding its target.
void Base::CacheComponents() {
  engine::GameObject& object = gameObject();
  components.camera = object.GetComponent<engine::Camera>();
  components.rect = object.rect();
  components.image = object.GetComponent<engine::Image>();
  components.meshRenderer = object.GetComponent<engine::MeshRenderer>();
  components.canvasGroup = object.GetComponent<engine::CanvasGroup>();
  components.trailRenderer = object.GetComponent<engine::TrailRenderer>();
  components.text = object.GetComponent<engine::Text>();
  components.rigidbody = object.GetComponent<engine::RigidBody>();
  // Points into the renderer's own list, so run this again if that list is replaced or grows. The
  // empty check comes first because front() needs an element.
  components.material = components.meshRenderer && !components.meshRenderer->materials.empty()
                            ? &components.meshRenderer->materials.front()
                            : nullptr;
  // Despite its name this is the pointer target, which Button::SetInteractions switches on and
  // off.
  components.button = object.GetComponent<engine::PointerTarget>();
}

}  // namespace vok
