#pragma once
// Clicks and keys that would show another page of a tabbed sheet, so that a
// sheet can check the shown page before the other one is drawn: a refusal's
// message then stands over the fields it is about.
class QEvent;
class QObject;
class QTabWidget;

namespace frame {

// Whether `event`, delivered to `watched` (the tab bar of `tabs` or `tabs`
// itself), would show a page other than `shownPage`: a press on another tab,
// the wheel or an arrow, Home or End key on the bar, or Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PageUp and Ctrl+PageDown from any control of a page.
bool AsksForAnotherPage(const QTabWidget& tabs, int shownPage, const QObject* watched, const QEvent* event);

// Lets `filter` see the events AsksForAnotherPage reads.
void WatchPageChangeRequests(QTabWidget& tabs, QObject& filter);

} // namespace frame
