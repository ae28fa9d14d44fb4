#pragma once
// What a game header needs to declare a behaviour: `Ref`, `SceneObject`, `Behaviour` (with routines
// and the math value types) and the `Describe` of its describe(), the value types its fields may have
// (assets, scene-wired bindings, callbacks, world statics, enumerations by name), plus the component
// types it may hold references to, the `Registry` its types go into and the `Result` of a load. A
// header that needs no more includes this; its .cpp includes engine.h, or describe.h where describe()
// is defined.
#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/callback.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/gui.h"
#include "platform/engine/result.h"
#include "platform/engine/ui/button_binding.h"
#include "platform/engine/world_static.h"

namespace engine {

template <class T>
class Describe;
class Registry;

class Animation;
class Animator;
class Application;
class AudioSource;
class BoxCollider;
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class CapsuleCollider;
class CharacterController;
class Collider;
class CylinderCollider;
class Image;
class KeyValueStore;
class LayoutRect;
class Light;
class MeshCollider;
class MeshRenderer;
class ParticleEmitter;
class Random;
class Registry;
class RawImage;
struct RaycastHit;
class RigidBody;
class SphereCollider;
class TextLabel;
class World;

enum class RuntimePlatform;
enum class WrapMode;

}  // namespace engine
