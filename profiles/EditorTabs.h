// How a tab of the profile or security editor reaches its sibling tabs: every tab is a page
// of the editor's page host, each registered with its tab button.
#pragma once

#include "controls/CShadeButtonST.h"
#include "mainwnd/CTabDialog.h"
#include "platform/Platform.h"

// The page of type T among the pages of tab's page host, or NULL.
template <class T>
T* FindSiblingTab(const CWnd* tab) {
  auto* host = tab != NULL ? dynamic_cast<CTabDialog*>(tab->GetParent()) : NULL;
  if (host == NULL) return NULL;
  for (int i = 0; i < host->GetPageCount(); ++i) {
    if (T* page = dynamic_cast<T*>(host->GetPage(i))) return page;
  }
  return NULL;
}

// The tab button of page in its page host, or NULL.
inline CShadeButtonST* TabButtonOf(const CWnd* page) {
  auto* host = page != NULL ? dynamic_cast<CTabDialog*>(page->GetParent()) : NULL;
  if (host == NULL) return NULL;
  for (int i = 0; i < host->GetPageCount(); ++i) {
    if (host->GetPage(i) == page) return host->GetTab(i);
  }
  return NULL;
}
