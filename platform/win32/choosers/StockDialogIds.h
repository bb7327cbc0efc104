// Template ids of the stand-in's own dialogs (compiled into the module "StockDialogs").
#pragma once

#define IDD_CHOOSE_COLOR 10
#define IDD_CHOOSE_FONT 1543
#define IDD_PRINT 1538
#define IDD_PRINT_SETUP 1539
#define IDD_PRINT_STATUS 30721   // the framework's printing-status window
#define IDD_PREVIEW_BAR 30722    // the framework's print-preview buttons

#define IDC_PRINT_TITLE 201      // status window: "印刷中" ("Printing")
#define IDC_PRINT_DOCNAME 202    // the document's title
#define IDC_PRINT_PRINTERNAME 203
#define IDC_PRINT_PAGENUM 204

// Texts, in Japanese and English (the user's language is found first).
#define IDS_PRINT_PAGE 30730     // "%u ページ"
#define IDS_PREVIEW_PAGE 30731   // "%u / %u ページ"
#define IDS_PAGE_RANGE 30732     // page range outside the document
#define IDS_COPIES_RANGE 30733
#define IDS_PRINT_FAILED 30734
#define IDS_SIZE_RANGE 30735
#define IDS_NO_PRINTER 30736
#define IDS_PRINT_CAPTION 30737  // the printing messages' caption
#define IDS_FONT_CAPTION 30738   // the font chooser's messages' caption
#define IDS_CUSTOM_COLOR 30739   // a text colour that is none of the named ones
#define IDS_STYLE_FIRST 30740    // regular, italic, bold, bold italic
#define IDS_COLOR_FIRST 30744    // the 16 named colours, black to white
#define IDS_PAPER_SOURCE_AUTO 30760  // the printers' one paper source
#define IDS_PAPER_FIRST 30761    // the paper forms' names, in the order of print::Papers()
