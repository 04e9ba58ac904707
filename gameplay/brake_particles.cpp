/*
 * Passes one start or stop request to both particle systems, each guarded separately so that one
 * side can work alone.
 */
#include "gameplay/brake_particles.h"

#include "engine/render/particle_system.h"

void BrakeParticles::particalebrakeON() {
    if (leftpartical) leftpartical->Play();
    if (rightpartical) rightpartical->Play();
}

void BrakeParticles::particalebrakeOFF() {
    if (leftpartical) leftpartical->Stop();
    if (rightpartical) rightpartical->Stop();
}
