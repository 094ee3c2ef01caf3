#pragma once

namespace vellantorium {

// The wheel: its tab in the statistics window and the sector fill of the
// settings dialog. Texts in the string table.
inline constexpr int kWheelTabTextId = 1600;
inline constexpr int kVoisinsTextId = 1601;  // the four sectors in WheelSector's order
inline constexpr int kSectorColumnTextId = 1605;
inline constexpr int kHitsColumnTextId = 1607;
inline constexpr int kExpectedColumnTextId = 1608;
inline constexpr int kShareColumnTextId = 1609;  // the share and, in brackets, a fair wheel's
inline constexpr int kArcScanTextId = 1611;
inline constexpr int kArcScanBelowTextId = 1612;
inline constexpr int kPocketFormsTextId = 1613;
inline constexpr int kTimesFormsTextId = 1614;
inline constexpr int kSectorDetectableTextId = 1615;
inline constexpr int kSignatureTextId = 1616;
inline constexpr int kSignatureMeaningTextId = 1617;
inline constexpr int kNoSignatureTextId = 1618;
inline constexpr int kShadeLegendTextId = 1619;
inline constexpr int kFewerTextId = 1620;
inline constexpr int kAsExpectedTextId = 1621;
inline constexpr int kMoreTextId = 1622;
inline constexpr int kMarkLegendTextId = 1623;
inline constexpr int kDistancesTitleTextId = 1624;
inline constexpr int kSectorScanTooFewTextId = 1625;
inline constexpr int kSignatureBelowTextId = 1626;
inline constexpr int kArcColourTextId = 1627;

// The backtest window's summary: the same figures as the tool's.
inline constexpr int kSummarySectorsTextId = 1650;
inline constexpr int kSummarySectorTextId = 1651;
inline constexpr int kSummaryArcTextId = 1652;
inline constexpr int kSummaryArcBelowTextId = 1653;
inline constexpr int kSummaryStrongestArcTextId = 1654;
inline constexpr int kSummarySignatureTextId = 1655;
inline constexpr int kSummaryDistancesTextId = 1656;
inline constexpr int kSummaryDistanceArcTextId = 1657;

// The settings dialog: a custom group filled with a sector or with a number's neighbours.
inline constexpr int kSectorFillButtonTextId = 1640;
inline constexpr int kNeighboursMenuTextId = 1641;  // 1641 to 1644: one to four neighbours each side
inline constexpr int kPickCentreTextId = 1645;

}  // namespace vellantorium
