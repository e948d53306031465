#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

class PreferencesStore;

// One migration step: brings the installation's local data from version i to i + 1.
using MigrationStep = std::function<QCoro::Task<>()>;

// Runs, once per installation, the migration steps that have not run yet. The schema version is
// stored under "<appId>_data_schema_version" right after each step succeeds, so a failing step runs
// again at the next start and the ones before it do not.
class DataMigrationService {
public:
    static QString versionKey(const QString& appId);

    static QCoro::Task<> run(QString appId, std::vector<MigrationStep> steps, PreferencesStore& preferences);
};
