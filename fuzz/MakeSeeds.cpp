// Writes the fuzz seed corpora from the decoder's test fixtures: single records for
// fuzz_describe_bss, whole list blocks for fuzz_scan_list. Usage: fuzz_make_seeds <corpus dir>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/decoder/BssRecordBuilder.h"
#include "tests/decoder/ElementFixtures.h"

namespace {

using namespace fixtures;

// Succeeds only if every byte was accepted and the close worked too; buffered data may reach the
// disk only in fclose, so a full disk can show up there. The file is closed even after a short
// write. The folder must already exist, because fopen does not create it.
bool Write(const std::string& path, const std::vector<BYTE>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 at the first file that cannot be written and 0 when
// all are done.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus dir>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // Common start of all the seeds, so they differ only in the elements added after it and in the
  // network mode.
  const Bytes base = Concat({kSsidHome, kRates, kDsChannel6});
  struct Seed {
    const char* name;
    Bytes elements;
    NDIS_802_11_NETWORK_INFRASTRUCTURE mode;
  };
  const Seed seeds[] = {
      {"open", base, Ndis802_11Infrastructure},
      {"wpa_psk", Concat({base, kWpaPskTkip}), Ndis802_11Infrastructure},
      {"wpa_rsn_mixed", Concat({base, kWpaMixed, kRsnMixed}), Ndis802_11Infrastructure},
      {"ibss_wpa_none", Concat({base, kWpaNoneTkip}), Ndis802_11IBSS},
      {"ibss_wpa2_none", Concat({base, kRsnPskCcmp}), Ndis802_11IBSS},
      {"ccx", Concat({base, kCcxCkipCmic, kCcxVersion, kRsnCckm}), Ndis802_11Infrastructure},
      {"wps", Concat({base, kWpsFull}), Ndis802_11Infrastructure},
      {"ht", Concat({base, kHtCapabilities, kHtOperation, kSecondaryChannelOffset,
                     kExtendedCapabilities, kNeighborReport, kWmmParameter}),
       Ndis802_11Infrastructure},
      {"vendor_ht", Concat({base, kVendorHtCapabilities, kVendorHtInformation}),
       Ndis802_11Infrastructure},
  };
  std::vector<std::vector<BYTE>> records;
  for (const Seed& s : seeds) {
    BssRecordFields fields;
    fields.elements = s.elements;
    fields.mode = s.mode;
    // The index of the record, read before it is appended, keeps the addresses apart: "open" gets
    // 0, "wpa_psk" 1 and "vendor_ht" 8.
    fields.lastMacByte = static_cast<BYTE>(records.size());
    records.push_back(BuildBssRecord(fields));
    if (!Write(root + "/fuzz_describe_bss/" + s.name, records.back())) return 1;
  }
  // Lists: a small one with every record, and one trimmed to its used bytes.
  std::vector<BYTE> list = BuildBssList(records, 4096);
  if (!Write(root + "/fuzz_scan_list/all_kinds", list)) return 1;
  // Takes indexes 1 and 2, which are "wpa_psk" and "wpa_rsn_mixed"; reordering the seeds changes
  // what this list holds.
  std::vector<std::vector<BYTE>> two(records.begin() + 1, records.begin() + 3);
  // Starts with the 4 bytes of the record count that leads the list. Records of 150 and 180 bytes
  // would give 4 + 150 + 180 = 334.
  std::size_t used = 4;
  for (const auto& r : two) used += r.size();
  if (!Write(root + "/fuzz_scan_list/two_records", BuildBssList(two, used))) return 1;
  return 0;
}
