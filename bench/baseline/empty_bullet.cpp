// The start-up baseline: a C++ program that makes an empty Bullet world, steps it once and exits.
#include <btBulletDynamicsCommon.h>

int main() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    return 0;
}
