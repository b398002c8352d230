#pragma once

#include <array>

namespace vendle {

/// The limbs of a figure whose pose angles travel with every sync.
inline constexpr int kLimbCount = 11;

/// The limbs' object names, in the pose rig's order: the names a lost limb is reported by.
inline constexpr std::array<const char*, kLimbCount> kLimbNames{
    "Torso",        "Head",      "Pelvis",   "LeftUpperArm", "LeftForearm", "RightUpperArm",
    "RightForearm", "LeftThigh", "LeftShin", "RightThigh",   "RightShin"};

}  // namespace vendle
