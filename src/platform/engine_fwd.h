#pragma once
// What a game header needs to declare a behaviour: `Ref`, `SceneObject`, `Behaviour` (with routines
// and the math value types) and the `Describe` of its describe(), plus the component types it may
// hold references to. A header that needs no more includes this; its .cpp includes engine.h, or
// describe.h where describe() is defined.
#include "platform/engine/behaviour.h"

namespace engine {

template <class T>
class Describe;

class Animation;
class Animator;
class AudioSource;
class BoxCollider;
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class CapsuleCollider;
class CharacterController;
class Collider;
class Image;
class LayoutRect;
class Light;
class MeshCollider;
class MeshRenderer;
class RawImage;
class RigidBody;
class SphereCollider;
class TextLabel;

}  // namespace engine
