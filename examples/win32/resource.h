#pragma once

// The address dialog's resources: its template, its controls and the rules the RCDATA holds.

#define IDD_ADDRESS 100
#define IDR_ADDRESS_RULES 101

#define IDC_NAME_LABEL 1001
#define IDC_NAME 1002
#define IDC_STREET_LABEL 1003
#define IDC_STREET 1004
#define IDC_CITY_LABEL 1005
#define IDC_CITY 1006
#define IDC_ZIP 1007
#define IDC_NOTES_LABEL 1008
#define IDC_NOTES 1009
