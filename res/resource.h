#pragma once
// Resource identifiers of the program (buchwandler.rc). Kept free of other headers so that the
// resource compiler and C++ both read it.

// Dialog templates
#define IDD_ABOUTBOX 100
#define IDD_BUCHWANDLER_DIALOG 102
#define IDD_DATUMSAUSWAHL 103
#define IDD_DATEV_PROPERTIES 104

// Icon
#define IDR_MAINFRAME 128

// Strings
#define IDS_ABOUTBOX 101
#define IDS_VALIDATE_PARSE_UNSIGNED 200
#define IDS_VALIDATE_RANGE_UNSIGNED 201
#define IDS_VALIDATE_MAX_CHARS 202
#define IDS_VALIDATE_PARSE_INTEGER 203

// System-menu command of the About box
#define IDM_ABOUTBOX 0x0010

// Main dialog (102)
#define IDC_LINK_INFO 1000
#define IDC_LINK_MAKER 1005
#define IDC_INPUT_LIST 1006
#define IDC_OUTPUT_LIST 1007
#define IDC_SIDE_PANEL 1016
#define IDC_CONVERT 1017
#define IDC_MANUAL 1024

// Evaluation period page (103)
#define IDC_MONTH_LIST 1005
#define IDC_QUARTER_LIST 1006
#define IDC_YEAR_EDIT 1008
#define IDC_FROM_EDIT 1010
#define IDC_TO_EDIT 1011
#define IDC_RADIO_MONTH 1020
#define IDC_RADIO_QUARTER 1021
#define IDC_RADIO_YEAR 1022
#define IDC_RADIO_DATE 1023

// DATEV settings page (104)
#define IDC_BERATERNUMMER 1008
#define IDC_BERATERNAME 1010
#define IDC_MANDANTENNUMMER 1011
#define IDC_DFV_KENNZEICHEN 1012
#define IDC_DATENTRAEGERNUMMER 1013
#define IDC_ABRECHNUNGSNUMMER 1014
