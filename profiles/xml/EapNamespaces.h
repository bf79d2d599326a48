// The namespace declarations of the EapHost configuration and user-credential documents, as
// the published provisioning schemas name them.
#pragma once

// Supplies ready-made attribute texts, quotes included, in the form the XML element writers take;
// those put one blank before the attributes, so two declarations on one tag need a blank of their
// own between them. The prefix baseEap stands for four different namespaces here, so the constant
// has to match the element it is placed on. The shared start of the URIs is a macro because only
// adjacent literals are joined by the compiler, not named constants.
#define SKYLET_EAP_PROVISIONING L"http://www.microsoft.com/provisioning/"

inline constexpr const wchar_t* kXmlnsEapHostConfig = L"xmlns=\"" SKYLET_EAP_PROVISIONING L"EapHostConfig\"";
inline constexpr const wchar_t* kXmlnsEapCommon = L"xmlns=\"" SKYLET_EAP_PROVISIONING L"EapCommon\"";
// Binds the EapCommon namespace to a prefix, where the constant above makes the same one the
// default for unprefixed elements.
inline constexpr const wchar_t* kXmlnsEapCommonPrefixed =
    L"xmlns:eapCommon=\"" SKYLET_EAP_PROVISIONING L"EapCommon\"";
inline constexpr const wchar_t* kXmlnsBaseEapConnection =
    L"xmlns:baseEap=\"" SKYLET_EAP_PROVISIONING L"BaseEapConnectionPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsBaseEapMethodConfig =
    L"xmlns:baseEap=\"" SKYLET_EAP_PROVISIONING L"BaseEapMethodConfig\"";
inline constexpr const wchar_t* kXmlnsMsPeapConnection =
    L"xmlns:msPeap=\"" SKYLET_EAP_PROVISIONING L"MsPeapConnectionPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsMsChapV2Connection =
    L"xmlns:msChapV2=\"" SKYLET_EAP_PROVISIONING L"MsChapV2ConnectionPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsMsChapV3Connection =
    L"xmlns:msChapV3=\"" SKYLET_EAP_PROVISIONING L"MsChapV3ConnectionPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsEapTlsConnection =
    L"xmlns:eapTls=\"" SKYLET_EAP_PROVISIONING L"EapTlsConnectionPropertiesV1\"";

inline constexpr const wchar_t* kXmlnsEapHostUserCredentials =
    L"xmlns=\"" SKYLET_EAP_PROVISIONING L"EapHostUserCredentials\"";
inline constexpr const wchar_t* kXmlnsBaseEapMethodUserCredentials =
    L"xmlns:baseEap=\"" SKYLET_EAP_PROVISIONING L"BaseEapMethodUserCredentials\"";
inline constexpr const wchar_t* kXmlnsEapUser = L"xmlns:eapUser=\"" SKYLET_EAP_PROVISIONING L"EapUserPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsXsi = L"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
inline constexpr const wchar_t* kXmlnsBaseEapUser =
    L"xmlns:baseEap=\"" SKYLET_EAP_PROVISIONING L"BaseEapUserPropertiesV1\"";
// Prefixes are case-sensitive: MsPeap here and msPeap in the connection constant are different
// names, so the elements must repeat this spelling.
inline constexpr const wchar_t* kXmlnsMsPeapUser = L"xmlns:MsPeap=\"" SKYLET_EAP_PROVISIONING L"MsPeapUserPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsMsChapV2User =
    L"xmlns:MsChapV2=\"" SKYLET_EAP_PROVISIONING L"MsChapV2UserPropertiesV1\"";
inline constexpr const wchar_t* kXmlnsEapTlsUser = L"xmlns:eapTls=\"" SKYLET_EAP_PROVISIONING L"EapTlsUserPropertiesV1\"";

// XML allows the declaration only at the very start of a document, before any blank.
inline constexpr const wchar_t* kXmlDeclaration = L"<?xml version=\"1.0\"?>";

// EAP method types of the documents.
inline constexpr const wchar_t* kEapTypePeap = L"25";
inline constexpr const wchar_t* kEapTypeMsChapV2 = L"26";
inline constexpr const wchar_t* kEapTypeTls = L"13";
