// ids of the round-trip sample
#define IDM_TYPE 251
#define IDD_SAMPLE 300
#define IDC_LIST 1014
#define ID_ADHOC 32878
