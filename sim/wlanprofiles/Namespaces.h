// The XML namespaces of the documents the service accepts, as published with the WLAN profile,
// OneX and EapHost schemas.
#pragma once

namespace sim::xmlns {

// Namespace names are identifiers compared character by character, so a change of case or a
// trailing slash makes a different name. ProfileParser matches the root WLANProfile and the
// containers below it under this one.
inline constexpr const char* kWlanProfileV1 = "http://www.microsoft.com/networking/WLAN/profile/v1";
// ProfileParser looks for one element in this namespace, FIPSMode, among the extensions of a v1
// authEncryption; the root itself must be v1.
inline constexpr const char* kWlanProfileV2 = "http://www.microsoft.com/networking/WLAN/profile/v2";
// Names both the OneX element that stands among the extensions of a v1 security element and the
// children OneXParser matches inside it.
inline constexpr const char* kOneXV1 = "http://www.microsoft.com/networking/OneX/v1";

// Marks the EapHostConfig child that OneXParser picks out of EAPConfig and hands to
// EapConfigParser.
inline constexpr const char* kEapHostConfig = "http://www.microsoft.com/provisioning/EapHostConfig";
inline constexpr const char* kEapCommon = "http://www.microsoft.com/provisioning/EapCommon";
inline constexpr const char* kBaseEapMethodConfig =
    "http://www.microsoft.com/provisioning/BaseEapMethodConfig";
inline constexpr const char* kBaseEapConnectionPropertiesV1 =
    "http://www.microsoft.com/provisioning/BaseEapConnectionPropertiesV1";
inline constexpr const char* kMsPeapConnectionPropertiesV1 =
    "http://www.microsoft.com/provisioning/MsPeapConnectionPropertiesV1";
inline constexpr const char* kMsChapV2ConnectionPropertiesV1 =
    "http://www.microsoft.com/provisioning/MsChapV2ConnectionPropertiesV1";
// Differs from its V2 counterpart below only in the last digit, yet a namespace comparison treats
// the two as unrelated.
inline constexpr const char* kEapTlsConnectionPropertiesV1 =
    "http://www.microsoft.com/provisioning/EapTlsConnectionPropertiesV1";
// The Windows 7 additions: their elements stand in the V1 documents, in these namespaces.
inline constexpr const char* kMsPeapConnectionPropertiesV2 =
    "http://www.microsoft.com/provisioning/MsPeapConnectionPropertiesV2";
inline constexpr const char* kEapTlsConnectionPropertiesV2 =
    "http://www.microsoft.com/provisioning/EapTlsConnectionPropertiesV2";

inline constexpr const char* kEapHostUserCredentials =
    "http://www.microsoft.com/provisioning/EapHostUserCredentials";
inline constexpr const char* kBaseEapUserPropertiesV1 =
    "http://www.microsoft.com/provisioning/BaseEapUserPropertiesV1";
inline constexpr const char* kMsPeapUserPropertiesV1 =
    "http://www.microsoft.com/provisioning/MsPeapUserPropertiesV1";
inline constexpr const char* kMsChapV2UserPropertiesV1 =
    "http://www.microsoft.com/provisioning/MsChapV2UserPropertiesV1";
inline constexpr const char* kEapTlsUserPropertiesV1 =
    "http://www.microsoft.com/provisioning/EapTlsUserPropertiesV1";

}  // namespace sim::xmlns
