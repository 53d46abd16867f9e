#pragma once

#include "support/GroupFixture.h"

namespace vorimo::test {

// The usual cast (GroupFixture::basicGroup) with half a year of business, as of 15 June 2025,
// 10:00, for the dashboard, the member summary and the member profile:
//
// - members M001 Jane (id 1), M002 Peter (2), M003 Amina (3) active and M004 Grace (4) inactive,
//   with a login "M004" of her own;
// - contributions of 10,000: M001 months 1 and 2 (paid 5 Jan and 5 Feb 2025), M002 month 1
//   (7 Jan 2025), M003 month 3 (paid 5 Mar 2024, a year early); pending: M002 month 6, M003 month 7;
// - loans: L1 M001 10,000 + 700, issued 10 Feb, due 10 Mar 2025 (overdue), repaid 2,000 on 1 Mar;
//   L2 M002 5,000 + 500 penalty rate, issued 1 Apr, due 1 Jul, repaid 500 on 20 Dec 2024;
//   L3 M002 3,000 + 300 penalty rate rolled over (no fresh cash), issued 1 May, due 30 Jun;
//   L4 M003 2,000 + 200 penalty rate fully paid, issued 1 Nov 2024, repaid 2,200 on 1 Dec 2024;
//   L5 M001 1,000 + 70 fully paid, issued 2 Jan, due 2 Feb, repaid 1,070 on 20 Jan 2025;
// - payouts: M001 1,500 paid for month 5 (dated 31 May 2024); scheduled M001 900 and M002 2,000;
// - fines: M001 500 (200 paid, 1 Mar 2025) and 50 (unpaid); M003 100 (paid, 20 May 2025);
// - expenses: 300 paid 10 Apr 2025, 100 paid 1 Aug 2024;
// - welfare claims: WC1 M001 800 "Paid", WC2 M002 600 "Approved", WC3 M003 400 and WC4 M001 250
//   "Submitted"; applications: LA1 M001 "Submitted", LA2 M002 "Approved", LA3 M001 "Submitted";
// - meetings: MT1 held, MT2 scheduled for 1 Sep, MT3 scheduled for 1 Jul (created later).
void busyGroup(GroupFixture& f);

} // namespace vorimo::test
