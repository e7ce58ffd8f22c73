// The identifiers and variants of the orbital missions, with their stored numbers (several use
// spaced numbers: those numbers are what a mission file holds) and their names for messages.
// Enumerations that belong to a class are declared here and named inside it by an alias
// (HubbleStartVariables::SolarPanelType, PositionalCondition::Axis, ...).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "missions/data/EnumTable.h"

namespace VXA::Data {

// Mission files store these numbers, so a new object takes an unused number and the others keep
// theirs; renumbering would make existing files name another object or be refused. The underlying
// type is fixed, so ReadEnumAt can cast whatever number it has read before checking it: 8 is
// accepted as H_Master, while 17 becomes a value that matches no row and fails.
enum class SceneObjectID : std::int32_t {
    // Zero has a row in the table, so a stored 0 passes the check, and a value-initialised member
    // reads as Null too.
    Null = 0,
    CanadaArm = 1,
    H_RadialDockingNode = 2,
    H_BaseDockingNode = 3,
    S_ExteriorLighting = 4,
    H_SolarPanels = 5,
    H_Antennas = 6,
    P_TempStowage = 7,
    H_Master = 8,
    H_JettisonNode = 9,
    P_JettisonSolarArrayNode = 10,
    H_Solar1VP2 = 11,
    H_Solar1VM2 = 12,
    H_Solar2VP2 = 13,
    H_Solar2VM2 = 14,
    H_Solar3VP2 = 15,
    H_Solar3VM2 = 16
};
// The templates in EnumTable.h find this overload by argument-dependent lookup through EnumTag and
// its template argument, so it has to sit in the enumeration's own namespace or in VXA::Data, and
// be declared before a record with such a member is read. If no overload were found, NamedEnum
// would be false and ReadFields would take its plain ReadJsonAt branch, without the table check.
inline std::span<const ::VXA::Data::EnumEntry<SceneObjectID>> EnumEntries(::VXA::Data::EnumTag<SceneObjectID>) {
    // The array is static so that the returned span still points at live storage after the call;
    // an ordinary local array would leave it dangling. Nothing ties the rows to the enumerators at
    // compile time: an enumerator added without a row still compiles, but EnumName gives its
    // digits and ReadEnumAt refuses it.
    static constexpr ::VXA::Data::EnumEntry<SceneObjectID> kEntries[] = {
        {SceneObjectID::Null, "Null"},
        {SceneObjectID::CanadaArm, "CanadaArm"},
        {SceneObjectID::H_RadialDockingNode, "H_RadialDockingNode"},
        {SceneObjectID::H_BaseDockingNode, "H_BaseDockingNode"},
        {SceneObjectID::S_ExteriorLighting, "S_ExteriorLighting"},
        {SceneObjectID::H_SolarPanels, "H_SolarPanels"},
        {SceneObjectID::H_Antennas, "H_Antennas"},
        {SceneObjectID::P_TempStowage, "P_TempStowage"},
        {SceneObjectID::H_Master, "H_Master"},
        {SceneObjectID::H_JettisonNode, "H_JettisonNode"},
        {SceneObjectID::P_JettisonSolarArrayNode, "P_JettisonSolarArrayNode"},
        {SceneObjectID::H_Solar1VP2, "H_Solar1VP2"},
        {SceneObjectID::H_Solar1VM2, "H_Solar1VM2"},
        {SceneObjectID::H_Solar2VP2, "H_Solar2VP2"},
        {SceneObjectID::H_Solar2VM2, "H_Solar2VM2"},
        {SceneObjectID::H_Solar3VP2, "H_Solar3VP2"},
        {SceneObjectID::H_Solar3VM2, "H_Solar3VM2"},
    };
    // The span takes its length from the array, so a new row needs no count to be changed.
    return kEntries;
}

// The narrower enumerations further down reuse these numbers, so that a choice and its component
// carry the same one: Axial1Type::STIS and STIS here are both 31. If a number changes here, its
// twin has to change as well. They are separate scoped types, so going from one to the other takes
// an explicit cast.
enum class HubbleComponentID : std::int32_t {
    Null = 0,
    WFPC1 = 10,
    WFPC2 = 11,
    WFPC3 = 12,
    // Each minusV2 number is five above its plusV2 partner: SA2plusV2 is 21 and SA2minusV2 is 26.
    SA1plusV2 = 20,
    SA2plusV2 = 21,
    SA3plusV2 = 22,
    SA1minusV2 = 25,
    SA2minusV2 = 26,
    SA3minusV2 = 27,
    FOS = 30,
    STIS = 31,
    FOC = 40,
    ACS = 41,
    GHRS = 50,
    NICMOS = 51,
    HSP = 60,
    COSTAR = 61,
    COS = 62,
    DF224Coprocessor = 70,
    DF224SM1 = 71,
    DF224SM3 = 72,
    FGS1 = 80,
    FGS2 = 81,
    FGS3 = 82,
    RWA1 = 90,
    // A value of its own beside PCU1001 and PCU1002; PowerControlUnit offers only those two, 97
    // and 98.
    PCU = 91,
    ESM = 92,
    NCC = 93,
    RAD = 94,
    NCP = 95,
    // Not next to RWA1: 91 to 95 belong to other components, so adding one to RWA1 gives PCU, not
    // RWA2.
    RWA2 = 96,
    PCU1001 = 97,
    PCU1002 = 98,
    // Two runs of three numbers start at 100 and 103, and those two starts are the values of
    // RateSensorUnits.
    RSU1_1 = 100,
    RSU1_2 = 101,
    RSU1_3 = 102,
    RSU2_1 = 103,
    RSU2_2 = 104,
    RSU2_3 = 105,
    // Two pairs, 110 with 111 and 112 with 113; Batteries uses the first number of each.
    BMA1_1 = 110,
    BMA1_2 = 111,
    BMA2_1 = 112,
    BMA2_2 = 113,
    SICnDH1 = 114,
    SICnDH2 = 115
};
// EnumName and IsEnumValue scan the rows from the top and stop at the first match. No number
// occurs twice here, so the order of the rows does not affect the result.
inline std::span<const ::VXA::Data::EnumEntry<HubbleComponentID>> EnumEntries(::VXA::Data::EnumTag<HubbleComponentID>) {
    // With gaps in the numbering, a check of lowest and highest would let wrong numbers through:
    // 13 lies between WFPC3 and SA1plusV2 and is refused only because no row holds it.
    static constexpr ::VXA::Data::EnumEntry<HubbleComponentID> kEntries[] = {
        {HubbleComponentID::Null, "Null"},
        {HubbleComponentID::WFPC1, "WFPC1"},
        {HubbleComponentID::WFPC2, "WFPC2"},
        {HubbleComponentID::WFPC3, "WFPC3"},
        {HubbleComponentID::SA1plusV2, "SA1plusV2"},
        {HubbleComponentID::SA2plusV2, "SA2plusV2"},
        {HubbleComponentID::SA3plusV2, "SA3plusV2"},
        {HubbleComponentID::SA1minusV2, "SA1minusV2"},
        {HubbleComponentID::SA2minusV2, "SA2minusV2"},
        {HubbleComponentID::SA3minusV2, "SA3minusV2"},
        {HubbleComponentID::FOS, "FOS"},
        {HubbleComponentID::STIS, "STIS"},
        {HubbleComponentID::FOC, "FOC"},
        {HubbleComponentID::ACS, "ACS"},
        {HubbleComponentID::GHRS, "GHRS"},
        {HubbleComponentID::NICMOS, "NICMOS"},
        {HubbleComponentID::HSP, "HSP"},
        {HubbleComponentID::COSTAR, "COSTAR"},
        {HubbleComponentID::COS, "COS"},
        {HubbleComponentID::DF224Coprocessor, "DF224Coprocessor"},
        {HubbleComponentID::DF224SM1, "DF224SM1"},
        {HubbleComponentID::DF224SM3, "DF224SM3"},
        {HubbleComponentID::FGS1, "FGS1"},
        {HubbleComponentID::FGS2, "FGS2"},
        {HubbleComponentID::FGS3, "FGS3"},
        {HubbleComponentID::RWA1, "RWA1"},
        {HubbleComponentID::PCU, "PCU"},
        {HubbleComponentID::ESM, "ESM"},
        {HubbleComponentID::NCC, "NCC"},
        {HubbleComponentID::RAD, "RAD"},
        {HubbleComponentID::NCP, "NCP"},
        {HubbleComponentID::RWA2, "RWA2"},
        {HubbleComponentID::PCU1001, "PCU1001"},
        {HubbleComponentID::PCU1002, "PCU1002"},
        {HubbleComponentID::RSU1_1, "RSU1_1"},
        {HubbleComponentID::RSU1_2, "RSU1_2"},
        {HubbleComponentID::RSU1_3, "RSU1_3"},
        {HubbleComponentID::RSU2_1, "RSU2_1"},
        {HubbleComponentID::RSU2_2, "RSU2_2"},
        {HubbleComponentID::RSU2_3, "RSU2_3"},
        {HubbleComponentID::BMA1_1, "BMA1_1"},
        {HubbleComponentID::BMA1_2, "BMA1_2"},
        {HubbleComponentID::BMA2_1, "BMA2_1"},
        {HubbleComponentID::BMA2_2, "BMA2_2"},
        {HubbleComponentID::SICnDH1, "SICnDH1"},
        {HubbleComponentID::SICnDH2, "SICnDH2"},
    };
    return kEntries;
}

// Numbered independently of HubbleComponentID, and the two overlap: 10 is ENTERPRISE here and
// WFPC1 there, so a bare number means nothing without its enumeration. ShuttleExteriorDecals
// repeats 10 to 15 and PayloadBayAirlock repeats 20 and 21, so those have to be kept equal.
enum class ShuttleComponentID : std::int32_t {
    Null = 0,
    ENTERPRISE = 10,
    COLUMBIA = 11,
    CHALLENGER = 12,
    DISCOVERY = 13,
    ATLANTIS = 14,
    ENDEAVOUR = 15,
    AIRLOCKEXT = 20,
    AIRLOCKINT = 21
};
inline std::span<const ::VXA::Data::EnumEntry<ShuttleComponentID>> EnumEntries(
    ::VXA::Data::EnumTag<ShuttleComponentID>) {
    // A stored 16 falls between ENDEAVOUR and AIRLOCKEXT, matches no row and is an error; EnumName
    // would give "16" for it.
    static constexpr ::VXA::Data::EnumEntry<ShuttleComponentID> kEntries[] = {
        {ShuttleComponentID::Null, "Null"},
        {ShuttleComponentID::ENTERPRISE, "ENTERPRISE"},
        {ShuttleComponentID::COLUMBIA, "COLUMBIA"},
        {ShuttleComponentID::CHALLENGER, "CHALLENGER"},
        {ShuttleComponentID::DISCOVERY, "DISCOVERY"},
        {ShuttleComponentID::ATLANTIS, "ATLANTIS"},
        {ShuttleComponentID::ENDEAVOUR, "ENDEAVOUR"},
        {ShuttleComponentID::AIRLOCKEXT, "AIRLOCKEXT"},
        {ShuttleComponentID::AIRLOCKINT, "AIRLOCKINT"},
    };
    return kEntries;
}

// The numbers run from 0 to 37 without a gap but are not grouped by name: TEMPSTOWAGE, 7, stands
// between two solar array containers, and ASIPE_SM3B_Temp, 36, is far from ASIPE_SM3B, 2. A new
// container takes 38 or above; moving numbers to tidy the grouping would change what existing
// files name.
enum class ContainerType : std::int32_t {
    Null = 0,
    ASIPE_SM1 = 1,
    ASIPE_SM3B = 2,
    SOPE_SM1 = 3,
    LOPE_SM1 = 4,
    WSIPE_SM1 = 5,
    SolarArray_1_SM1 = 6,
    TEMPSTOWAGE = 7,
    SolarArray_2_SM1 = 8,
    LOPE_Spawn_SM3B = 9,
    LOPE_Stow_SM3B = 10,
    SolarArray2_1_SM3B = 11,
    SolarArray2_2_SM3B = 12,
    SolarArray3_1_SM3B = 13,
    SolarArray3_2_SM3B = 14,
    // Where a name has both a Spawn and a Temp number, Temp is the next one up, as 15 and 16 here.
    // ESM, NCC, RAD and NCP have no Temp number, so adding one is no general way to find it:
    // ESM_Spawn plus one is NCC_Spawn.
    PCU_Spawn = 15,
    PCU_Temp = 16,
    ESM_Spawn = 17,
    NCC_Spawn = 18,
    RAD_Spawn = 19,
    NCP_Spawn = 20,
    RSU2_1_Spawn = 21,
    RSU2_1_Temp = 22,
    RSU2_2_Spawn = 23,
    RSU2_2_Temp = 24,
    RSU2_3_Spawn = 25,
    RSU2_3_Temp = 26,
    ASIPE_SM4 = 27,
    FGS_SM4 = 28,
    WSIPE_SM4 = 29,
    BMA2_1_Spawn = 30,
    BMA2_1_Temp = 31,
    BMA2_2_Spawn = 32,
    BMA2_2_Temp = 33,
    SICnDH_Spawn = 34,
    SICnDH_Temp = 35,
    ASIPE_SM3B_Temp = 36,
    TEMPSTOWAGE_SM4 = 37
};
inline std::span<const ::VXA::Data::EnumEntry<ContainerType>> EnumEntries(::VXA::Data::EnumTag<ContainerType>) {
    // The lookups do not need the rows in the enumerators' order, but keeping it makes a forgotten
    // row easy to spot.
    static constexpr ::VXA::Data::EnumEntry<ContainerType> kEntries[] = {
        {ContainerType::Null, "Null"},
        {ContainerType::ASIPE_SM1, "ASIPE_SM1"},
        {ContainerType::ASIPE_SM3B, "ASIPE_SM3B"},
        {ContainerType::SOPE_SM1, "SOPE_SM1"},
        {ContainerType::LOPE_SM1, "LOPE_SM1"},
        {ContainerType::WSIPE_SM1, "WSIPE_SM1"},
        {ContainerType::SolarArray_1_SM1, "SolarArray_1_SM1"},
        {ContainerType::TEMPSTOWAGE, "TEMPSTOWAGE"},
        {ContainerType::SolarArray_2_SM1, "SolarArray_2_SM1"},
        {ContainerType::LOPE_Spawn_SM3B, "LOPE_Spawn_SM3B"},
        {ContainerType::LOPE_Stow_SM3B, "LOPE_Stow_SM3B"},
        {ContainerType::SolarArray2_1_SM3B, "SolarArray2_1_SM3B"},
        {ContainerType::SolarArray2_2_SM3B, "SolarArray2_2_SM3B"},
        {ContainerType::SolarArray3_1_SM3B, "SolarArray3_1_SM3B"},
        {ContainerType::SolarArray3_2_SM3B, "SolarArray3_2_SM3B"},
        {ContainerType::PCU_Spawn, "PCU_Spawn"},
        {ContainerType::PCU_Temp, "PCU_Temp"},
        {ContainerType::ESM_Spawn, "ESM_Spawn"},
        {ContainerType::NCC_Spawn, "NCC_Spawn"},
        {ContainerType::RAD_Spawn, "RAD_Spawn"},
        {ContainerType::NCP_Spawn, "NCP_Spawn"},
        {ContainerType::RSU2_1_Spawn, "RSU2_1_Spawn"},
        {ContainerType::RSU2_1_Temp, "RSU2_1_Temp"},
        {ContainerType::RSU2_2_Spawn, "RSU2_2_Spawn"},
        {ContainerType::RSU2_2_Temp, "RSU2_2_Temp"},
        {ContainerType::RSU2_3_Spawn, "RSU2_3_Spawn"},
        {ContainerType::RSU2_3_Temp, "RSU2_3_Temp"},
        {ContainerType::ASIPE_SM4, "ASIPE_SM4"},
        {ContainerType::FGS_SM4, "FGS_SM4"},
        {ContainerType::WSIPE_SM4, "WSIPE_SM4"},
        {ContainerType::BMA2_1_Spawn, "BMA2_1_Spawn"},
        {ContainerType::BMA2_1_Temp, "BMA2_1_Temp"},
        {ContainerType::BMA2_2_Spawn, "BMA2_2_Spawn"},
        {ContainerType::BMA2_2_Temp, "BMA2_2_Temp"},
        {ContainerType::SICnDH_Spawn, "SICnDH_Spawn"},
        {ContainerType::SICnDH_Temp, "SICnDH_Temp"},
        {ContainerType::ASIPE_SM3B_Temp, "ASIPE_SM3B_Temp"},
        {ContainerType::TEMPSTOWAGE_SM4, "TEMPSTOWAGE_SM4"},
    };
    return kEntries;
}

// Zero is Fastened, not a null state, so a value-initialised member already means a fastened
// component. ReadFields leaves a member alone when the file omits it, so the default given in the
// record decides the state then.
enum class MoveableComponentState : std::int32_t { Fastened = 0, Docked = 1, Gripped = 2, Free = 3 };
inline std::span<const ::VXA::Data::EnumEntry<MoveableComponentState>> EnumEntries(
    ::VXA::Data::EnumTag<MoveableComponentState>) {
    static constexpr ::VXA::Data::EnumEntry<MoveableComponentState> kEntries[] = {
        {MoveableComponentState::Fastened, "Fastened"},
        {MoveableComponentState::Docked, "Docked"},
        {MoveableComponentState::Gripped, "Gripped"},
        {MoveableComponentState::Free, "Free"},
    };
    return kEntries;
}

// There is no null kind: a zeroed member means Screw, and a stored 3 is refused.
enum class FastenerNodeType : std::int32_t { Screw = 0, Bolt = 1, Grip = 2 };
inline std::span<const ::VXA::Data::EnumEntry<FastenerNodeType>> EnumEntries(::VXA::Data::EnumTag<FastenerNodeType>) {
    static constexpr ::VXA::Data::EnumEntry<FastenerNodeType> kEntries[] = {
        {FastenerNodeType::Screw, "Screw"},
        {FastenerNodeType::Bolt, "Bolt"},
        {FastenerNodeType::Grip, "Grip"},
    };
    return kEntries;
}

// Shares the plusV2 numbers of HubbleComponentID: SolarV2 and SA2plusV2 are both 21. The minusV2
// partner, 26, is no value here and would be refused. Neither is zero, so a value-initialised
// member holds a number outside the enumeration, and it stays there unnoticed if the file leaves
// the member out, as only members that are present are checked.
enum class SolarPanelType : std::int32_t { SolarV1 = 20, SolarV2 = 21, SolarV3 = 22 };
// The tag type selects the table, so a number is judged by the member's own enumeration: 10 is a
// valid HubbleComponentID but fails as a SolarPanelType.
inline std::span<const ::VXA::Data::EnumEntry<SolarPanelType>> EnumEntries(::VXA::Data::EnumTag<SolarPanelType>) {
    static constexpr ::VXA::Data::EnumEntry<SolarPanelType> kEntries[] = {
        {SolarPanelType::SolarV1, "SolarV1"},
        {SolarPanelType::SolarV2, "SolarV2"},
        {SolarPanelType::SolarV3, "SolarV3"},
    };
    return kEntries;
}

// DF224 has the number of HubbleComponentID::DF224Coprocessor. Null is listed, so a stored 0 is
// accepted; 71 and 72, the other DF224 numbers there, are not.
enum class Coprocessor : std::int32_t { Null = 0, DF224 = 70 };
inline std::span<const ::VXA::Data::EnumEntry<Coprocessor>> EnumEntries(::VXA::Data::EnumTag<Coprocessor>) {
    static constexpr ::VXA::Data::EnumEntry<Coprocessor> kEntries[] = {
        {Coprocessor::Null, "Null"},
        {Coprocessor::DF224, "DF224"},
    };
    return kEntries;
}

// BAT_1 equals BMA1_1 and BAT_2 equals BMA2_1, the first of each pair. The second numbers, 111 and
// 113, are refused here.
enum class Batteries : std::int32_t { BAT_1 = 110, BAT_2 = 112 };
inline std::span<const ::VXA::Data::EnumEntry<Batteries>> EnumEntries(::VXA::Data::EnumTag<Batteries>) {
    static constexpr ::VXA::Data::EnumEntry<Batteries> kEntries[] = {
        {Batteries::BAT_1, "BAT_1"},
        {Batteries::BAT_2, "BAT_2"},
    };
    return kEntries;
}

// PCU1 and PCU2 are the numbers of PCU1001 and PCU1002; the plain PCU, 91, is not accepted.
enum class PowerControlUnit : std::int32_t { PCU1 = 97, PCU2 = 98 };
inline std::span<const ::VXA::Data::EnumEntry<PowerControlUnit>> EnumEntries(::VXA::Data::EnumTag<PowerControlUnit>) {
    static constexpr ::VXA::Data::EnumEntry<PowerControlUnit> kEntries[] = {
        {PowerControlUnit::PCU1, "PCU1"},
        {PowerControlUnit::PCU2, "PCU2"},
    };
    return kEntries;
}

// The values are six apart, as in HubbleComponentID, so they cannot serve as consecutive indices.
enum class ReactionWheels : std::int32_t { RWA1 = 90, RWA2 = 96 };
inline std::span<const ::VXA::Data::EnumEntry<ReactionWheels>> EnumEntries(::VXA::Data::EnumTag<ReactionWheels>) {
    static constexpr ::VXA::Data::EnumEntry<ReactionWheels> kEntries[] = {
        {ReactionWheels::RWA1, "RWA1"},
        {ReactionWheels::RWA2, "RWA2"},
    };
    return kEntries;
}

// The enumerators repeat both the names and the numbers of HubbleComponentID; being scoped, the
// two sets do not clash.
enum class SICnDH : std::int32_t { SICnDH1 = 114, SICnDH2 = 115 };
inline std::span<const ::VXA::Data::EnumEntry<SICnDH>> EnumEntries(::VXA::Data::EnumTag<SICnDH>) {
    static constexpr ::VXA::Data::EnumEntry<SICnDH> kEntries[] = {
        {SICnDH::SICnDH1, "SICnDH1"},
        {SICnDH::SICnDH2, "SICnDH2"},
    };
    return kEntries;
}

// FGS3, 82, is a HubbleComponentID but has no value here, so a file that stores it in such a
// member is refused.
enum class FineGuidanceSensor : std::int32_t { FGS1 = 80, FGS2 = 81 };
inline std::span<const ::VXA::Data::EnumEntry<FineGuidanceSensor>> EnumEntries(
    ::VXA::Data::EnumTag<FineGuidanceSensor>) {
    static constexpr ::VXA::Data::EnumEntry<FineGuidanceSensor> kEntries[] = {
        {FineGuidanceSensor::FGS1, "FGS1"},
        {FineGuidanceSensor::FGS2, "FGS2"},
    };
    return kEntries;
}

// All three WFPC numbers of HubbleComponentID are allowed, 10 to 12, and zero is not.
enum class WFPCType : std::int32_t { WFPC1 = 10, WFPC2 = 11, WFPC3 = 12 };
inline std::span<const ::VXA::Data::EnumEntry<WFPCType>> EnumEntries(::VXA::Data::EnumTag<WFPCType>) {
    static constexpr ::VXA::Data::EnumEntry<WFPCType> kEntries[] = {
        {WFPCType::WFPC1, "WFPC1"},
        {WFPCType::WFPC2, "WFPC2"},
        {WFPCType::WFPC3, "WFPC3"},
    };
    return kEntries;
}

// The four axial enumerations take separate tens, so a number meant for one is refused by the
// others: 41 is ACS in Axial2Type and an error here.
enum class Axial1Type : std::int32_t { FOS = 30, STIS = 31 };
inline std::span<const ::VXA::Data::EnumEntry<Axial1Type>> EnumEntries(::VXA::Data::EnumTag<Axial1Type>) {
    static constexpr ::VXA::Data::EnumEntry<Axial1Type> kEntries[] = {
        {Axial1Type::FOS, "FOS"},
        {Axial1Type::STIS, "STIS"},
    };
    return kEntries;
}

enum class Axial2Type : std::int32_t { FOC = 40, ACS = 41 };
inline std::span<const ::VXA::Data::EnumEntry<Axial2Type>> EnumEntries(::VXA::Data::EnumTag<Axial2Type>) {
    static constexpr ::VXA::Data::EnumEntry<Axial2Type> kEntries[] = {
        {Axial2Type::FOC, "FOC"},
        {Axial2Type::ACS, "ACS"},
    };
    return kEntries;
}

// NICMOS is 51 both here and in HubbleComponentID.
enum class Axial3Type : std::int32_t { GHRS = 50, NICMOS = 51 };
inline std::span<const ::VXA::Data::EnumEntry<Axial3Type>> EnumEntries(::VXA::Data::EnumTag<Axial3Type>) {
    static constexpr ::VXA::Data::EnumEntry<Axial3Type> kEntries[] = {
        {Axial3Type::GHRS, "GHRS"},
        {Axial3Type::NICMOS, "NICMOS"},
    };
    return kEntries;
}

// Has three choices where the other axial enumerations have two, so code that flips between two
// values does not carry over to it.
enum class Axial4Type : std::int32_t { HSP = 60, COSTAR = 61, COS = 62 };
inline std::span<const ::VXA::Data::EnumEntry<Axial4Type>> EnumEntries(::VXA::Data::EnumTag<Axial4Type>) {
    static constexpr ::VXA::Data::EnumEntry<Axial4Type> kEntries[] = {
        {Axial4Type::HSP, "HSP"},
        {Axial4Type::COSTAR, "COSTAR"},
        {Axial4Type::COS, "COS"},
    };
    return kEntries;
}

// Each value is the first of three consecutive HubbleComponentID numbers: RSU1 is RSU1_1, 100, and
// RSU2 is RSU2_1, 103. A stored 101 names RSU1_2 there but is refused here.
enum class RateSensorUnits : std::int32_t { RSU1 = 100, RSU2 = 103 };
inline std::span<const ::VXA::Data::EnumEntry<RateSensorUnits>> EnumEntries(::VXA::Data::EnumTag<RateSensorUnits>) {
    static constexpr ::VXA::Data::EnumEntry<RateSensorUnits> kEntries[] = {
        {RateSensorUnits::RSU1, "RSU1"},
        {RateSensorUnits::RSU2, "RSU2"},
    };
    return kEntries;
}

// The same names and numbers as the first orbiters in ShuttleComponentID, without its Null and
// airlock values, so a stored 0 or 20 is an error here.
enum class ShuttleExteriorDecals : std::int32_t {
    ENTERPRISE = 10,
    COLUMBIA = 11,
    CHALLENGER = 12,
    DISCOVERY = 13,
    ATLANTIS = 14,
    ENDEAVOUR = 15
};
inline std::span<const ::VXA::Data::EnumEntry<ShuttleExteriorDecals>> EnumEntries(
    ::VXA::Data::EnumTag<ShuttleExteriorDecals>) {
    static constexpr ::VXA::Data::EnumEntry<ShuttleExteriorDecals> kEntries[] = {
        {ShuttleExteriorDecals::ENTERPRISE, "ENTERPRISE"}, {ShuttleExteriorDecals::COLUMBIA, "COLUMBIA"},
        {ShuttleExteriorDecals::CHALLENGER, "CHALLENGER"}, {ShuttleExteriorDecals::DISCOVERY, "DISCOVERY"},
        {ShuttleExteriorDecals::ATLANTIS, "ATLANTIS"},     {ShuttleExteriorDecals::ENDEAVOUR, "ENDEAVOUR"},
    };
    return kEntries;
}

// Matches the two airlock numbers of ShuttleComponentID. In HubbleComponentID 20 and 21 are solar
// array numbers, so a cast has to go to the shuttle enumeration.
enum class PayloadBayAirlock : std::int32_t { AIRLOCKEXT = 20, AIRLOCKINT = 21 };
inline std::span<const ::VXA::Data::EnumEntry<PayloadBayAirlock>> EnumEntries(::VXA::Data::EnumTag<PayloadBayAirlock>) {
    static constexpr ::VXA::Data::EnumEntry<PayloadBayAirlock> kEntries[] = {
        {PayloadBayAirlock::AIRLOCKEXT, "AIRLOCKEXT"},
        {PayloadBayAirlock::AIRLOCKINT, "AIRLOCKINT"},
    };
    return kEntries;
}

// Zero is a real axis, so a value-initialised member already selects X.
enum class PositionalConditionAxis : std::int32_t { X = 0, Y = 1, Z = 2 };
inline std::span<const ::VXA::Data::EnumEntry<PositionalConditionAxis>> EnumEntries(
    ::VXA::Data::EnumTag<PositionalConditionAxis>) {
    static constexpr ::VXA::Data::EnumEntry<PositionalConditionAxis> kEntries[] = {
        {PositionalConditionAxis::X, "X"},
        {PositionalConditionAxis::Y, "Y"},
        {PositionalConditionAxis::Z, "Z"},
    };
    return kEntries;
}

// The numbers are not the sign of a comparison: GREATER is 0, EQUAL 1 and LESS 2, so a result of
// -1, 0 or 1 cannot simply be cast to this type.
enum class PositionalConditionCondition : std::int32_t { GREATER = 0, EQUAL = 1, LESS = 2 };
inline std::span<const ::VXA::Data::EnumEntry<PositionalConditionCondition>> EnumEntries(
    ::VXA::Data::EnumTag<PositionalConditionCondition>) {
    static constexpr ::VXA::Data::EnumEntry<PositionalConditionCondition> kEntries[] = {
        {PositionalConditionCondition::GREATER, "GREATER"},
        {PositionalConditionCondition::EQUAL, "EQUAL"},
        {PositionalConditionCondition::LESS, "LESS"},
    };
    return kEntries;
}

// Numbered the other way round from Orbital::ConnectionState, where Disconnected is 0 and
// Connected is 1. Compare the two by enumerator, since casting the number would turn Connected
// into Disconnected.
enum class TargetConnectionState : std::int32_t { Connected = 0, Disconnected = 1 };
inline std::span<const ::VXA::Data::EnumEntry<TargetConnectionState>> EnumEntries(
    ::VXA::Data::EnumTag<TargetConnectionState>) {
    static constexpr ::VXA::Data::EnumEntry<TargetConnectionState> kEntries[] = {
        {TargetConnectionState::Connected, "Connected"},
        {TargetConnectionState::Disconnected, "Disconnected"},
    };
    return kEntries;
}

}  // namespace VXA::Data

namespace VXA::Orbital {

// From here on the enumerations live in VXA::Orbital, and so do their EnumEntries overloads; the
// tag and entry types stay in VXA::Data and are therefore written with their full names.
enum class PlayerState : std::int32_t { Cinematic = 0, RMS = 1, EVA = 2 };
inline std::span<const ::VXA::Data::EnumEntry<PlayerState>> EnumEntries(::VXA::Data::EnumTag<PlayerState>) {
    static constexpr ::VXA::Data::EnumEntry<PlayerState> kEntries[] = {
        {PlayerState::Cinematic, "Cinematic"},
        {PlayerState::RMS, "RMS"},
        {PlayerState::EVA, "EVA"},
    };
    return kEntries;
}

// Unlike ContainerType, this has no null value: 0 is P_ORUC_SM1, so a zeroed member already names
// a parent.
enum class ContainerParentType : std::int32_t {
    P_ORUC_SM1 = 0,
    P_SAC_SM1 = 1,
    P_MULE_SM3B = 2,
    P_SAC_SM3B = 3,
    P_SAC2_SM3B = 4,
    P_ORUC_SM4 = 5,
    P_SLIC_SM4 = 6,
    P_MULE_SM4 = 7
};
inline std::span<const ::VXA::Data::EnumEntry<ContainerParentType>> EnumEntries(
    ::VXA::Data::EnumTag<ContainerParentType>) {
    static constexpr ::VXA::Data::EnumEntry<ContainerParentType> kEntries[] = {
        {ContainerParentType::P_ORUC_SM1, "P_ORUC_SM1"},   {ContainerParentType::P_SAC_SM1, "P_SAC_SM1"},
        {ContainerParentType::P_MULE_SM3B, "P_MULE_SM3B"}, {ContainerParentType::P_SAC_SM3B, "P_SAC_SM3B"},
        {ContainerParentType::P_SAC2_SM3B, "P_SAC2_SM3B"}, {ContainerParentType::P_ORUC_SM4, "P_ORUC_SM4"},
        {ContainerParentType::P_SLIC_SM4, "P_SLIC_SM4"},   {ContainerParentType::P_MULE_SM4, "P_MULE_SM4"},
    };
    return kEntries;
}

// ConnectableWiring works this out from its count and balance on each read: Disconnected without a
// plugged wire, Completed when the balance equals the target, Connected otherwise. A finished
// panel is therefore not equal to Connected, and a test for being plugged in has to accept both
// values.
enum class ConnectionState : std::int32_t { Disconnected = 0, Connected = 1, Completed = 2 };
inline std::span<const ::VXA::Data::EnumEntry<ConnectionState>> EnumEntries(::VXA::Data::EnumTag<ConnectionState>) {
    static constexpr ::VXA::Data::EnumEntry<ConnectionState> kEntries[] = {
        {ConnectionState::Disconnected, "Disconnected"},
        {ConnectionState::Connected, "Connected"},
        {ConnectionState::Completed, "Completed"},
    };
    return kEntries;
}

}  // namespace VXA::Orbital
