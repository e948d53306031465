<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>AnalysisGrid</name>
        <message>
            <source>Total</source>
            <translation>Total</translation>
        </message>
        <message>
            <source>Visits</source>
            <translation>Visites</translation>
        </message>
        <message>
            <source>no figure</source>
            <translation>aucun chiffre</translation>
        </message>
        <message>
            <source>chosen</source>
            <translation>choisi</translation>
        </message>
        <message>
            <source>can be chosen</source>
            <translation>peut être choisi</translation>
        </message>
    </context>
    <context>
        <name>AnalysisView</name>
        <message>
            <source>Download CSV</source>
            <translation>Télécharger CSV</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Actualiser</translation>
        </message>
        <message>
            <source>Select an ingredient to view details</source>
            <translation>Sélectionner un ingrédient pour voir le détail</translation>
        </message>
        <message>
            <source>Export completed</source>
            <translation>Export terminé</translation>
        </message>
        <message>
            <source>Export cancelled</source>
            <translation>Export annulé</translation>
        </message>
        <message>
            <source>Export failed: %1</source>
            <translation>Échec de l'export : %1</translation>
        </message>
        <message>
            <source>Save as PDF</source>
            <translation>Enregistrer en PDF</translation>
        </message>
        <message>
            <source>Printed on %1</source>
            <translation>Imprimé le %1</translation>
        </message>
        <message>
            <source>Download spreadsheet</source>
            <translation>Télécharger le classeur</translation>
        </message>
        <message>
            <source>About</source>
            <translation>À propos</translation>
        </message>
        <message>
            <source>View</source>
            <translation>Vue</translation>
        </message>
        <message>
            <source>Month</source>
            <translation>Mois</translation>
        </message>
        <message>
            <source>Exported</source>
            <translation>Exporté le</translation>
        </message>
        <message>
            <source>Preparing the file</source>
            <translation>Préparation du fichier</translation>
        </message>
        <message>
            <source>No data for this period</source>
            <translation>Aucune donnée pour cette période</translation>
        </message>
        <message>
            <source>Figures of %1</source>
            <translation>Chiffres du %1</translation>
        </message>
        <message>
            <source>Figures of</source>
            <translation>Chiffres du</translation>
        </message>
    </context>
    <context>
        <name>ExportFailure</name>
        <message>
            <source>you are not allowed to write there</source>
            <translation>vous n'avez pas le droit d'écrire à cet endroit</translation>
        </message>
        <message>
            <source>the disk is full</source>
            <translation>le disque est plein</translation>
        </message>
        <message>
            <source>the folder does not exist</source>
            <translation>le dossier n'existe pas</translation>
        </message>
        <message>
            <source>the save dialog is not available</source>
            <translation>la fenêtre d'enregistrement n'est pas disponible</translation>
        </message>
        <message>
            <source>the file could not be written</source>
            <translation>le fichier n'a pas pu être écrit</translation>
        </message>
    </context>
    <context>
        <name>CategorySection</name>
        <message>
            <source>Total of the whole section, ingredients hidden by the filter included</source>
            <translation>Total de toute la section, ingrédients masqués par le filtre compris</translation>
        </message>
    </context>
    <context>
        <name>IngredientPanel</name>
        <message>
            <source>Ingredients</source>
            <translation>Ingrédients</translation>
        </message>
        <message>
            <source>Visits</source>
            <translation>Visites</translation>
        </message>
        <message>
            <source>avg/vis</source>
            <translation>moy/vis</translation>
        </message>
        <message>
            <source>Filter ingredients</source>
            <translation>Filtrer les ingrédients</translation>
        </message>
        <message>
            <source>Clear the filter</source>
            <translation>Effacer le filtre</translation>
        </message>
        <message>
            <source>No ingredient matches</source>
            <translation>Aucun ingrédient ne correspond</translation>
        </message>
    </context>
    <context>
        <name>IngredientTrend</name>
        <message>
            <source>new this month</source>
            <translation>nouveau ce mois-ci</translation>
        </message>
        <message>
            <source>vs %1</source>
            <translation>par rapport à %1</translation>
        </message>
        <message>
            <source>No data</source>
            <translation>Aucune donnée</translation>
        </message>
        <message>
            <source>Could not load</source>
            <translation>Échec du chargement</translation>
        </message>
        <message>
            <source>Loading…</source>
            <translation>Chargement…</translation>
        </message>
    </context>
    <context>
        <name>LoadErrorCard</name>
        <message>
            <source>Loading Error</source>
            <translation>Erreur de chargement</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>Réessayer</translation>
        </message>
    </context>
    <context>
        <name>MonthChangeLine</name>
        <message>
            <source>previous month %1</source>
            <translation>mois précédent %1</translation>
        </message>
    </context>
    <context>
        <name>NoDataCard</name>
        <message>
            <source>No data for this period</source>
            <translation>Aucune donnée pour cette période</translation>
        </message>
    </context>
    <context>
        <name>SaveFileDialog</name>
        <message>
            <source>Save</source>
            <translation>Enregistrer</translation>
        </message>
    </context>
    <context>
        <name>FileDialog</name>
        <message>
            <source>File name</source>
            <translation>Nom du fichier</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>Filtre</translation>
        </message>
    </context>
    <context>
        <name>WeekDayGrid</name>
        <message>
            <source>Mon</source>
            <translation>Lun</translation>
        </message>
        <message>
            <source>Tue</source>
            <translation>Mar</translation>
        </message>
        <message>
            <source>Wed</source>
            <translation>Mer</translation>
        </message>
        <message>
            <source>Thu</source>
            <translation>Jeu</translation>
        </message>
        <message>
            <source>Fri</source>
            <translation>Ven</translation>
        </message>
        <message>
            <source>Sat</source>
            <translation>Sam</translation>
        </message>
        <message>
            <source>Sun</source>
            <translation>Dim</translation>
        </message>
    </context>
    <context>
        <name>StatusLevel</name>
        <message>
            <source>elevated</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>critical</source>
            <translation>critique</translation>
        </message>
    </context>
    <context>
        <name>UnusualRefills</name>
        <message>
            <source>Months that could not be read, left out of the history: %1</source>
            <translation>Mois qui n'ont pas pu être lus, absents de l'historique : %1</translation>
        </message>
        <message>
            <source>No unusual refills this month</source>
            <translation>Aucun remplissage inhabituel ce mois-ci</translation>
        </message>
        <message>
            <source>Operator</source>
            <translation>Opérateur</translation>
        </message>
        <message>
            <source>Ingredient</source>
            <translation>Ingrédient</translation>
        </message>
        <message>
            <source>Per visit</source>
            <translation>Par visite</translation>
        </message>
        <message>
            <source>Usual</source>
            <translation>Habituel</translation>
        </message>
        <message>
            <source>Change</source>
            <translation>Écart</translation>
        </message>
        <message>
            <source>Visits</source>
            <translation>Visites</translation>
        </message>
        <message>
            <source>%1 · vs other operators</source>
            <translation>%1 · par rapport aux autres opérateurs</translation>
        </message>
        <message>
            <source>Pairs</source>
            <translation>Paires</translation>
        </message>
        <message>
            <source>History months not read</source>
            <translation>Mois d'historique non lus</translation>
        </message>
        <message>
            <source>%1, %2: %3 per visit, usually %4, %5 (%6), %7 visits</source>
            <translation>%1, %2 : %3 par visite, habituellement %4, %5 (%6), %7 visites</translation>
        </message>
        <message>
            <source>%1, %2: %3 per visit, usually %4 compared with other operators, %5 (%6), %7 visits</source>
            <translation>%1, %2 : %3 par visite, habituellement %4 par rapport aux autres opérateurs, %5 (%6), %7 visites</translation>
        </message>
        <message>
            <source>over</source>
            <translation>au-dessus</translation>
        </message>
        <message>
            <source>under</source>
            <translation>en dessous</translation>
        </message>
        <message>
            <source>%1 pairs looked at · %2 left out for too few visits (fewer than %3) · %4 without anything to compare with</source>
            <translation>%1 paires examinées · %2 écartées faute de visites (moins de %3) · %4 sans rien à quoi les comparer</translation>
        </message>
        <message>
            <source>%1 pairs looked at · %2 left out for too few visits (fewer than %3)</source>
            <translation>%1 paires examinées · %2 écartées faute de visites (moins de %3)</translation>
        </message>
    </context>
    <context>
        <name>UnusualRefillsContent</name>
        <message>
            <source>Filter by ingredient or operator</source>
            <translation>Filtrer par ingrédient ou opérateur</translation>
        </message>
        <message>
            <source>No unusual refill matches the filter</source>
            <translation>Aucun remplissage inhabituel ne correspond au filtre</translation>
        </message>
        <message>
            <source>No unusual refills this month</source>
            <translation>Aucun remplissage inhabituel ce mois-ci</translation>
        </message>
        <message>
            <source>Furthest from usual first</source>
            <translation>Les plus éloignés de l'habitude en premier</translation>
        </message>
        <message>
            <source>Operator and ingredient</source>
            <translation>Opérateur et ingrédient</translation>
        </message>
        <message>
            <source>Per visit</source>
            <translation>Par visite</translation>
        </message>
        <message>
            <source>Change</source>
            <translation>Écart</translation>
        </message>
        <message>
            <source>Visits</source>
            <translation>Visites</translation>
        </message>
        <message>
            <source>Last 7 months</source>
            <translation>7 derniers mois</translation>
        </message>
    </context>
    <context>
        <name>UnusualRefillRow</name>
        <message>
            <source>%1 · vs other operators</source>
            <translation>%1 · par rapport aux autres opérateurs</translation>
        </message>
        <message>
            <source>%1 per visit</source>
            <translation>%1 par visite</translation>
        </message>
        <message>
            <source>usually %1</source>
            <translation>habituellement %1</translation>
        </message>
        <message>
            <source>%1 visits</source>
            <translation>%1 visites</translation>
        </message>
    </context>
    <context>
        <name>AnalysisDetail</name>
        <message>
            <source>No data for this period</source>
            <translation>Aucune donnée pour cette période</translation>
        </message>
    </context>
    <context>
        <name>Views</name>
        <message>
            <source>Unusual refills</source>
            <translation>Remplissages inhabituels</translation>
        </message>
        <message>
            <source>Out of line with each operator's history</source>
            <translation>Hors norme par rapport à l'historique de chaque opérateur</translation>
        </message>
        <message>
            <source>Consumption</source>
            <translation>Consommation</translation>
        </message>
        <message>
            <source>Overview</source>
            <translation>Vue d'ensemble</translation>
        </message>
        <message>
            <source>Analysis by Machine Type</source>
            <translation>Analyse par type de machine</translation>
        </message>
        <message>
            <source>By Machine Type</source>
            <translation>Par type de machine</translation>
        </message>
        <message>
            <source>Analysis by Operator</source>
            <translation>Analyse par opérateur</translation>
        </message>
        <message>
            <source>By Operator</source>
            <translation>Par opérateur</translation>
        </message>
        <message>
            <source>Dashboard</source>
            <translation>Tableau de bord</translation>
        </message>
        <message>
            <source>About</source>
            <translation>À propos</translation>
        </message>
        <message>
            <source>Forecast</source>
            <translation>Prévisions</translation>
        </message>
        <message>
            <source>Next month's refills, from the last two years</source>
            <translation>Les recharges du mois prochain, d'après les deux dernières années</translation>
        </message>
    </context>
    <context>
        <name>Forecast</name>
        <message>
            <source>%1: no figures</source>
            <translation>%1 : pas de chiffres</translation>
        </message>
        <message>
            <source>%1, forecast: %2 (80 %: %3 – %4)</source>
            <translation>%1, prévision : %2 (80 % : %3 – %4)</translation>
        </message>
        <message>
            <source>Ingredient</source>
            <translation>Ingrédient</translation>
        </message>
        <message>
            <source>Expected</source>
            <translation>Prévu</translation>
        </message>
        <message>
            <source>Last month</source>
            <translation>Dernier mois</translation>
        </message>
        <message>
            <source>Actual</source>
            <translation>Réel</translation>
        </message>
        <message>
            <source>%1: no forecast</source>
            <translation>%1 : pas de prévision</translation>
        </message>
        <message>
            <source>%1: expected %2, 80 % interval %3</source>
            <translation>%1 : prévu %2, intervalle à 80 % %3</translation>
        </message>
        <message>
            <source>last month %1</source>
            <translation>dernier mois %1</translation>
        </message>
        <message>
            <source>same month last year %1</source>
            <translation>même mois l'an dernier %1</translation>
        </message>
        <message>
            <source>actual %1</source>
            <translation>réel %1</translation>
        </message>
        <message>
            <source>Forecast for %1</source>
            <translation>Prévisions pour %1</translation>
        </message>
        <message>
            <source>No track record yet: too few complete months before this one</source>
            <translation>Pas encore de bilan : trop peu de mois complets avant celui-ci</translation>
        </message>
        <message>
            <source>Off by %1 % over the last month (the same month last year: %2 %)</source>
            <translation>Écart de %1 % sur le dernier mois (même mois l'an dernier : %2 %)</translation>
        </message>
        <message>
            <source>Off by %1 % over the last month</source>
            <translation>Écart de %1 % sur le dernier mois</translation>
        </message>
        <message>
            <source>Off by %1 % on average over the last %2 months (the same month last year: %3 %)</source>
            <translation>Écart moyen de %1 % sur les %2 derniers mois (même mois l'an dernier : %3 %)</translation>
        </message>
        <message>
            <source>Off by %1 % on average over the last %2 months</source>
            <translation>Écart moyen de %1 % sur les %2 derniers mois</translation>
        </message>
        <message>
            <source>Months that could not be read, left out of the history: %1</source>
            <translation>Mois qui n'ont pas pu être lus, absents de l'historique : %1</translation>
        </message>
        <message>
            <source>Month forecast</source>
            <translation>Mois prévu</translation>
        </message>
        <message>
            <source>Months not read</source>
            <translation>Mois non lus</translation>
        </message>
        <message>
            <source>No forecast for this month</source>
            <translation>Aucune prévision pour ce mois</translation>
        </message>
        <message>
            <source>From the %1 months up to %2</source>
            <translation>D'après les %1 mois jusqu'à %2</translation>
        </message>
        <message>
            <source>Low (80 %)</source>
            <translation>Bas (80 %)</translation>
        </message>
        <message>
            <source>High (80 %)</source>
            <translation>Haut (80 %)</translation>
        </message>
        <message>
            <source>Last year</source>
            <translation>L'an dernier</translation>
        </message>
    </context>
    <context>
        <name>ForecastContent</name>
        <message>
            <source>Filter by ingredient</source>
            <translation>Filtrer par ingrédient</translation>
        </message>
        <message>
            <source>Expected quantity and the range that holds 8 months out of 10</source>
            <translation>Quantité prévue et fourchette où tombent 8 mois sur 10</translation>
        </message>
        <message>
            <source>%1 expected (80 %: %2)</source>
            <translation>%1 prévus (80 % : %2)</translation>
        </message>
        <message>
            <source>Ingredient</source>
            <translation>Ingrédient</translation>
        </message>
        <message>
            <source>Expected</source>
            <translation>Prévu</translation>
        </message>
        <message>
            <source>80 % interval</source>
            <translation>Intervalle à 80 %</translation>
        </message>
        <message>
            <source>Last month</source>
            <translation>Dernier mois</translation>
        </message>
        <message>
            <source>Same month last year</source>
            <translation>Même mois l'an dernier</translation>
        </message>
        <message>
            <source>Actual</source>
            <translation>Réel</translation>
        </message>
        <message>
            <source>No ingredient matches the filter</source>
            <translation>Aucun ingrédient ne correspond au filtre</translation>
        </message>
        <message>
            <source>Forecast per ingredient</source>
            <translation>Prévisions par ingrédient</translation>
        </message>
    </context>
    <context>
        <name>LoadError</name>
        <message>
            <source>No data for this month</source>
            <translation>Pas de données pour ce mois</translation>
        </message>
        <message>
            <source>No network: the back office cannot be reached</source>
            <translation>Pas de réseau : le back-office est injoignable</translation>
        </message>
        <message>
            <source>The back office cannot be reached</source>
            <translation>Le back-office est injoignable</translation>
        </message>
        <message>
            <source>The back office refused this computer's key</source>
            <translation>Le back-office a refusé la clé de cet ordinateur</translation>
        </message>
        <message>
            <source>The back office answered with an error (%1)</source>
            <translation>Le back-office a répondu par une erreur (%1)</translation>
        </message>
        <message>
            <source>The back office's answer could not be read</source>
            <translation>La réponse du back-office n'a pas pu être lue</translation>
        </message>
        <message>
            <source>The month could not be loaded</source>
            <translation>Le mois n'a pas pu être chargé</translation>
        </message>
    </context>
    <context>
        <name>MonthView</name>
        <message>
            <source>Retry</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Figures of %1 — updating…</source>
            <translation>Chiffres du %1 — mise à jour…</translation>
        </message>
        <message>
            <source>Offline — figures of %1</source>
            <translation>Hors ligne — chiffres du %1</translation>
        </message>
        <message>
            <source>Reading month %1 of %2</source>
            <translation>Lecture du mois %1 sur %2</translation>
        </message>
    </context>
    <context>
        <name>ForecastChart</name>
        <message>
            <source>The ingredient's months and its forecast</source>
            <translation>Les mois de l'ingrédient et sa prévision</translation>
        </message>
    </context>
</TS>
