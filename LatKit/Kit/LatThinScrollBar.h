#pragma once

class QScrollBar;

// A thin vertical scroll bar without arrows or track, like the overlay bars of the original
// (Fusion's bar with its arrows overwhelms a text box or a settings page); its handle follows
// the appearance. `overlay`: the bar lies over the right edge of its scroll area's viewport
// instead of taking width from it, for content whose own margin leaves the bar room (a
// settings page: its rows keep the width the design gives them).
enum class LatScrollBarPlacement { beside, overlay };
void latThinScrollBar(QScrollBar* bar, LatScrollBarPlacement placement = LatScrollBarPlacement::beside);
