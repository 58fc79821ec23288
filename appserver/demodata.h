#pragma once
// The deterministic demo set: the parts catalogue, pictures, baskets,
// orders in every status with outstanding lines, invoices, collections with
// card receipts, statements that add up, adverts and banners. The same seed,
// size and day give the same data on every machine.

#include "appserver/database.h"

void generateDemoData(const QSqlDatabase &db, const SeedOptions &options, bool postgres);

// Gives account `carino` at least `lines` statement lines: the missing ones
// are added before the account's earliest line, as an older history of
// invoices, collections and payments (deterministic for the same seed, day
// and count). A long history for benchmarks; an account that has as many
// lines already is left as it is. Returns how many lines were added.
int extendLedger(const QSqlDatabase &db, int carino, int lines, const SeedOptions &options);
