/*
 * Ties each value type to the writer and reader calls that carry it over the network. The type
 * picks the specialisation at compile time, and the primary template has no body, so using a type
 * without one does not compile. Nothing here puts a type or name before a value, so both peers
 * must handle the same types in the same order. Read does not test a value against any limit; a
 * SyncVar does that in its Stage, after reading and before keeping the value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"

namespace engine {

/// How a value type travels as a synchronised variable or a call argument.
template <class T, class Enable = void>
struct NetSerializer;

template <>
struct NetSerializer<bool> {
  static void Write(NetworkWriter& w, bool v) { w.WriteBool(v); }
  static bool Read(NetworkReader& r) { return r.ReadBool(); }
};
template <>
struct NetSerializer<float> {
  static void Write(NetworkWriter& w, float v) { w.WriteFloat(v); }
  static float Read(NetworkReader& r) { return r.ReadFloat(); }
};
// The signed and unsigned integer types use different packed calls, so changing a variable from
// int32_t to uint32_t changes the calls on both ends, and both peers need the change.
template <>
struct NetSerializer<int32_t> {
  static void Write(NetworkWriter& w, int32_t v) { w.WritePackedInt32(v); }
  static int32_t Read(NetworkReader& r) { return r.ReadPackedInt32(); }
};
template <>
struct NetSerializer<uint32_t> {
  static void Write(NetworkWriter& w, uint32_t v) { w.WritePackedUInt32(v); }
  static uint32_t Read(NetworkReader& r) { return r.ReadPackedUInt32(); }
};
template <>
struct NetSerializer<int64_t> {
  static void Write(NetworkWriter& w, int64_t v) { w.WritePackedInt64(v); }
  static int64_t Read(NetworkReader& r) { return r.ReadPackedInt64(); }
};
template <>
struct NetSerializer<uint64_t> {
  static void Write(NetworkWriter& w, uint64_t v) { w.WritePackedUInt64(v); }
  static uint64_t Read(NetworkReader& r) { return r.ReadPackedUInt64(); }
};
template <>
struct NetSerializer<Vec2> {
  static void Write(NetworkWriter& w, Vec2 v) { w.WriteVector2(v); }
  static Vec2 Read(NetworkReader& r) { return r.ReadVector2(); }
};
template <>
struct NetSerializer<Vec3> {
  static void Write(NetworkWriter& w, Vec3 v) { w.WriteVector3(v); }
  static Vec3 Read(NetworkReader& r) { return r.ReadVector3(); }
};
/// A std::string is never "no string"; one received as such reads as empty.
template <>
struct NetSerializer<std::string> {
  static void Write(NetworkWriter& w, const std::string& v) { w.WriteString(v); }
  static std::string Read(NetworkReader& r) { return r.ReadString().value_or(std::string()); }
};
// Passes the optional on as it is, so a missing array can be told from one with no elements,
// unlike the plain vector below.
template <>
struct NetSerializer<std::optional<std::vector<float>>> {
  static void Write(NetworkWriter& w, const std::optional<std::vector<float>>& v) {
    w.WriteFloatArray(v);
  }
  static std::optional<std::vector<float>> Read(NetworkReader& r) { return r.ReadFloatArray(); }
};
/// A float array that is always present; "no array" reads as empty.
template <>
struct NetSerializer<std::vector<float>> {
  // The address of a reference is never null, so an array is written even when it has no elements.
  static void Write(NetworkWriter& w, const std::vector<float>& v) { w.WriteFloatArray(&v); }
  static std::vector<float> Read(NetworkReader& r) {
    return r.ReadFloatArray().value_or(std::vector<float>());
  }
};
template <>
struct NetSerializer<Ref<NetworkIdentity>> {
  // An empty reference is passed on as a null pointer.
  static void Write(NetworkWriter& w, const Ref<NetworkIdentity>& v) {
    w.WriteNetworkIdentity(v.get());
  }
  static Ref<NetworkIdentity> Read(NetworkReader& r) { return r.ReadNetworkIdentity(); }
};
/// Enumerations travel as packed signed 32-bit integers.
template <class E>
struct NetSerializer<E, std::enable_if_t<std::is_enum_v<E>>> {
  // Both directions cast through int32_t whatever the underlying type, so enumerators have to fit
  // in it: 200 in a uint8_t enumeration travels as the number 200, not as a byte.
  static void Write(NetworkWriter& w, E v) { w.WritePackedInt32(static_cast<int32_t>(v)); }
  static E Read(NetworkReader& r) { return static_cast<E>(r.ReadPackedInt32()); }
};

}  // namespace engine
